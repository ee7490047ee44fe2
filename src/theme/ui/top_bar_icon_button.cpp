#include "theme/ui/top_bar_icon_button.h"

#include "theme/app_theme.h"
#include "theme/ui/rounded_path.h"
#include "theme/zoom_scope.h"

#include <QPainter>

TopBarIconButton::TopBarIconButton(const AppIcon& icon, const QString& accessibleName,
                                   std::function<void()> onPressed, QWidget* parent)
    : DesignButton(parent)
    , m_icon(icon)
{
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setPressedCallback(std::move(onPressed));
    applyMetrics();
}

TopBarIconButton::TopBarIconButton(const AppIcon& icon, const QString& accessibleName,
                                   const QObject* context, std::function<void()> onPressed,
                                   QWidget* parent)
    : TopBarIconButton(icon, accessibleName, std::function<void()>{}, parent)
{
    setPressedCallback(context, std::move(onPressed));
}

TopBarIconButton* TopBarIconButton::opening(const AppIcon& icon, const QString& accessibleName,
                                            const QObject* context,
                                            std::function<void(QWidget* button)> onPressed,
                                            QWidget* parent)
{
    auto* button = new TopBarIconButton(icon, accessibleName, std::function<void()>{}, parent);
    button->setPressedCallback(context, [button, handler = std::move(onPressed)] {
        if (handler) {
            // A copy: the handler may delete the button.
            const std::function<void(QWidget*)> run = handler;
            run(button);
        }
    });
    return button;
}

void TopBarIconButton::setAppIcon(const AppIcon& icon)
{
    m_icon = icon;
    update();
}

void TopBarIconButton::setIconColor(ColorSource color)
{
    m_iconColor = std::move(color);
    update();
}

QColor TopBarIconButton::iconColor() const
{
    return m_iconColor ? m_iconColor(this) : AppTheme::txtSecondary(this);
}

void TopBarIconButton::setForcedHover(bool hovered)
{
    m_forcedHover = hovered;
    update();
}

QSize TopBarIconButton::sizeHint() const
{
    const int side = ZoomScope::pxi(this, kSize);
    return {side, side};
}

void TopBarIconButton::applyMetrics()
{
    setFixedSize(sizeHint());
}

void TopBarIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        painter.setOpacity(kDisabledOpacity);
    }
    const QRectF box = QRectF(rect());
    const double radius = ZoomScope::px(this, kRadius);
    const bool hovered = isEnabled() && (isHovered() || m_forcedHover);
    if (hovered || isDown()) {
        const QPainterPath path = roundedRectPath(box, CornerRadii::all(radius));
        painter.fillPath(path, AppTheme::bgCard(this));
        if (isDown()) {
            painter.fillPath(path, AppTheme::subtleOverlay(this, 0.04));
        }
    }
    const double iconSide = ZoomScope::px(this, kIconSize);
    const QRectF iconBox((box.width() - iconSide) / 2, (box.height() - iconSide) / 2, iconSide,
                         iconSide);
    AppIcons::paint(painter, iconBox, m_icon, iconColor());
    if (showsFocusRing()) {
        paintFocusRing(painter, box, CornerRadii::all(radius), false);
    }
}
