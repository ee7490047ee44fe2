#include "theme/ui/shell/rail_icon.h"

#include "theme/ui/accessible_role.h"

#include "theme/app_theme.h"
#include "theme/theme_animator.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/elegant/painted_pressable.h"
#include "theme/ui/shell/right_tooltip.h"
#include "theme/ui/shell/shell_mode_route.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kMonogram = 28;
constexpr double kIcon = 20;
} // namespace

RailIcon::RailIcon(ShellMode mode, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_mode(mode)
    , m_button(new PaintedPressable(
          [this](QPainter& painter, const PaintedPressable*) { paintButton(painter); }))
    , m_tooltip(new RightTooltip(m_button, ShellModeRoute::label(mode)))
{
    setObjectName(QStringLiteral("RailIcon"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    m_button->setAccessibleName(ShellModeRoute::label(mode));
    m_button->setSizeHintSource([](const PaintedPressable* button) {
        const int side = ZoomScope::pxi(button, kBox);
        return QSize(side, side);
    });
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_button, &PaintedPressable::tapped, this, [onTap = std::move(onTap)] {
        if (onTap) {
            onTap();
        }
    });
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, m_button,
            qOverload<>(&QWidget::update));
    AccessibleRole::setSelected(m_button, m_active);
}

void RailIcon::setActive(bool active)
{
    if (m_active == active) {
        return;
    }
    m_active = active;
    m_button->setAccessibleDescription(active ? tr("Current area") : QString());
    AccessibleRole::setSelected(m_button, active);
    m_button->update();
}

bool RailIcon::isHovered() const
{
    return m_button->isHovered();
}

QColor RailIcon::fill() const
{
    if (m_active) {
        return AppTheme::withOpacity(AppTheme::accent, kActiveFillOpacity);
    }
    return isHovered() ? AppTheme::bgCard(m_button) : QColor(Qt::transparent);
}

QColor RailIcon::tint() const
{
    if (m_active && m_mode != ShellMode::dashboard) {
        return AppTheme::color(AppTheme::accent);
    }
    return AppTheme::txtPrimary(m_button);
}

void RailIcon::paintButton(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(m_button->rect());
    const double radius = ZoomScope::px(m_button, kRadius);
    const QColor background = fill();
    if (background.alpha() > 0) {
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        painter.fillPath(path, background);
    }
    const double side = ZoomScope::px(m_button, m_mode == ShellMode::dashboard ? kMonogram : kIcon);
    QRectF icon(0, 0, side, side);
    icon.moveCenter(box.center());
    AssetIconView::paintTinted(painter, icon, ShellModeRoute::iconAsset(m_mode), tint());
    m_button->paintFocusRing(painter, box, kRadius);
}
