#include "theme/ui/shell/top_bar_asset_button.h"

#include "theme/app_theme.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/rounded_path.h"
#include "theme/zoom_scope.h"

#include <QPainter>

TopBarAssetButton::TopBarAssetButton(QString asset, double iconSize, QString name,
                                     std::function<void()> onPressed, QWidget* parent)
    : DesignButton(parent)
    , m_asset(std::move(asset))
    , m_iconSize(iconSize)
{
    setName(name);
    setPressedCallback(std::move(onPressed));
    applyMetrics();
}

void TopBarAssetButton::setAsset(const QString& asset)
{
    m_asset = asset;
    update();
}

void TopBarAssetButton::setName(const QString& name)
{
    setAccessibleName(name);
    setToolTip(name);
}

void TopBarAssetButton::setIconColor(ColorSource color)
{
    m_color = std::move(color);
    update();
}

QColor TopBarAssetButton::iconColor() const
{
    return m_color ? m_color(this) : AppTheme::txtSecondary(this);
}

QSize TopBarAssetButton::sizeHint() const
{
    const int side = ZoomScope::pxi(this, kSize);
    return {side, side};
}

void TopBarAssetButton::applyMetrics()
{
    setFixedSize(sizeHint());
}

void TopBarAssetButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const double radius = ZoomScope::px(this, kRadius);
    if (isEnabled() && (isHovered() || isDown())) {
        const QPainterPath path = roundedRectPath(box, CornerRadii::all(radius));
        painter.fillPath(path, AppTheme::bgCard(this));
        if (isDown()) {
            painter.fillPath(path, AppTheme::subtleOverlay(this, 0.04));
        }
    }
    const double side = ZoomScope::px(this, m_iconSize);
    const QRectF iconBox((box.width() - side) / 2, (box.height() - side) / 2, side, side);
    paintIcon(painter, iconBox, iconColor());
    if (showsFocusRing()) {
        paintFocusRing(painter, box, CornerRadii::all(radius), false);
    }
}

void TopBarAssetButton::paintIcon(QPainter& painter, const QRectF& box, const QColor& color) const
{
    AssetIconView::paintTinted(painter, box, m_asset, color);
}
