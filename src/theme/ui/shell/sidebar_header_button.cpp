#include "theme/ui/shell/sidebar_header_button.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/keld_palette.h"
#include "theme/ui/rounded_path.h"
#include "theme/zoom_scope.h"

#include <QPainter>

SidebarHeaderButton::SidebarHeaderButton(const AppIcon& icon, const QString& accessibleName,
                                         ColorSource color, std::function<void()> onPressed,
                                         QWidget* parent)
    : DesignButton(parent)
    , m_icon(icon)
    , m_color(std::move(color))
{
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setPressedCallback(std::move(onPressed));
    applyMetrics();
}

void SidebarHeaderButton::setOn(bool on)
{
    if (m_on != on) {
        m_on = on;
        update();
    }
}

void SidebarHeaderButton::setBadge(int count, QColor color)
{
    m_badge = count;
    m_badgeColor = color;
    update();
}

QSize SidebarHeaderButton::sizeHint() const
{
    const int side = ZoomScope::pxi(this, kSize);
    return {side, side};
}

void SidebarHeaderButton::applyMetrics()
{
    setFixedSize(sizeHint());
}

void SidebarHeaderButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const double radius = ZoomScope::px(this, kRadius);
    const QPainterPath path = roundedRectPath(box, CornerRadii::all(radius));
    if (m_on || isHovered() || isDown()) {
        painter.fillPath(path, AppTheme::subtleOverlay(this, isDown() ? 0.08 : 0.05));
    }
    const double iconSide = ZoomScope::px(this, kIconSize);
    const QRectF iconBox((box.width() - iconSide) / 2, (box.height() - iconSide) / 2, iconSide,
                         iconSide);
    AppIcons::paint(painter, iconBox, m_icon, iconColor());
    if (m_badge > 0) {
        const double side = ZoomScope::px(this, kBadgeSize);
        const QRectF disc(box.right() - side, box.top(), side, side);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_badgeColor);
        painter.drawEllipse(disc);
        painter.setPen(QColor::fromRgba(KeldPalette::white));
        painter.setFont(ZoomScope::font(
            this, TextStyles::badgeLabel.withSize(9).withSpacing(0.0).withHeight(1.0)));
        painter.drawText(disc, Qt::AlignCenter, QString::number(m_badge));
    }
    if (showsFocusRing()) {
        paintFocusRing(painter, box, CornerRadii::all(radius), false);
    }
}
