#include "pages/auth/sign_in_provider_tile.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/keld_tokens.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/shadow_underlay.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QPainter>

SignInProviderTile::SignInProviderTile(Mark mark, const QString& accessibleName, QWidget* parent)
    : DesignButton(parent)
    , m_mark(mark)
{
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setEnabled(false);
    m_shadow = new ShadowUnderlay(this, [this] {
        BoxDecoration decoration;
        if (isEnabled()) {
            const double zoom = ZoomScope::of(this);
            for (BoxShadow shadow : AppTheme::shadowThemed(this)) {
                shadow.offset *= zoom;
                shadow.blur *= zoom;
                shadow.spread *= zoom;
                decoration.shadows.append(shadow);
            }
        }
        decoration.radius = CornerRadii::all(ZoomScope::px(this, kRadius));
        return decoration;
    });
    applyMetrics();
}

void SignInProviderTile::setOnPressed(std::function<void()> onPressed)
{
    setPressedCallback(std::move(onPressed));
    setEnabled(hasPressedCallback());
}

QSize SignInProviderTile::sizeHint() const
{
    const int side = ZoomScope::pxi(this, kSize);
    return {side, side};
}

void SignInProviderTile::applyMetrics()
{
    setFixedSize(sizeHint());
    if (m_shadow) {
        m_shadow->sync();
    }
}

void SignInProviderTile::changeEvent(QEvent* event)
{
    DesignButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && m_shadow) {
        m_shadow->sync();
        m_shadow->update();
    }
}

void SignInProviderTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = ZoomScope::px(this, kRadius);
    QColor fill = AppTheme::bgCard(this);
    if (isEnabled() && isDown()) {
        fill = lerpColor(fill, AppTheme::txtPrimary(this), 0.08);
    } else if (isEnabled() && isHovered()) {
        fill = lerpColor(fill, AppTheme::txtPrimary(this), 0.04);
    }
    painter.setPen(QPen(AppTheme::bdrLight(this), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, radius, radius);
    painter.save();
    if (!isEnabled()) {
        painter.setOpacity(m_mark == Mark::apple ? 0.7 : 0.4);
    }
    paintMark(painter, box);
    painter.restore();
    if (showsFocusRing()) {
        paintFocusRing(painter, box, CornerRadii::all(radius), false);
    }
}

void SignInProviderTile::paintMark(QPainter& painter, const QRectF& box) const
{
    const QPointF centre = box.center();
    const auto square = [&centre](double side) {
        return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
    };
    switch (m_mark) {
    case Mark::x:
        AssetIconView::paintTinted(painter, square(ZoomScope::px(this, kXMarkHeight)),
                                   QStringLiteral("assets/icons/x.svg"),
                                   AppTheme::txtPrimary(this));
        break;
    case Mark::apple:
        AppIcons::paint(painter, square(ZoomScope::px(this, kAppleMarkHeight)), AppIcons::apple,
                        AppTheme::txtTertiary(this));
        break;
    case Mark::microsoft: {
        // Four squares with a gap of a tenth of the mark between them.
        const QRectF mark = square(ZoomScope::px(this, kMicrosoftMarkHeight));
        const double gap = mark.width() / 10;
        const double side = (mark.width() - gap) / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::txtPrimary(this));
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                painter.drawRect(QRectF(mark.left() + column * (side + gap),
                                        mark.top() + row * (side + gap), side, side));
            }
        }
        break;
    }
    }
}
