#include "widgets/artifact_detach_button.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/delayed_tooltip.h"
#include "theme/zoom_scope.h"

#include <QPainter>

ArtifactDetachButton::ArtifactDetachButton(std::function<void()> onPressed, QWidget* parent)
    : DesignButton(parent)
{
    setObjectName(QStringLiteral("ArtifactDetachButton"));
    setAccessibleName(tr("Detach"));
    setToolTip(tr("Detach"));
    DelayedTooltip::install(this, kTooltipDelayMs);
    setPressedCallback(std::move(onPressed));
}

QSize ArtifactDetachButton::sizeHint() const
{
    const int side = ZoomScope::pxi(this, kSize);
    return {side, side};
}

void ArtifactDetachButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const bool hot = isHovered() || isDown();
    if (hot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::subtleOverlay(this, isDown() ? 0.10 : 0.06));
        painter.drawEllipse(box);
    }
    const double m = ZoomScope::px(this, kMark);
    AppIcons::paint(painter, QRectF(box.center().x() - m / 2, box.center().y() - m / 2, m, m),
                    AppIcons::close,
                    hot ? AppTheme::txtSecondary(this) : AppTheme::txtTertiary(this));
    if (showsFocusRing()) {
        paintFocusRing(painter, box, CornerRadii::all(box.height() / 2), false);
    }
}
