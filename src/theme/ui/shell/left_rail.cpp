#include "theme/ui/shell/left_rail.h"

#include "config/env_config.h"
#include "state/location_router.h"
#include "state/navigation_sink.h"
#include "theme/app_theme.h"
#include "theme/theme_animator.h"
#include "theme/ui/shell/desktop_context_status_chip.h"
#include "theme/ui/shell/env_badge.h"
#include "theme/ui/shell/rail_icon.h"
#include "theme/ui/shell/shell_mode_route.h"
#include "theme/ui/shell/update_pill.h"
#include "theme/ui/shell/user_avatar_slot.h"
#include "theme/zoom_scope.h"
#include "utils/rebind_listener.h"

#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

LeftRail::LeftRail(QWidget* parent)
    : LeftRail(defaultBuildBadge(), parent)
{
}

LeftRail::LeftRail(std::optional<QString> buildBadge, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LeftRail"));
    setFixedWidth(kWidth);
    const int gap = ZoomScope::pxi(this, kGap);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, gap, 0, 0);
    column->setSpacing(0);
    const auto addItem = [column, gap](QWidget* item) {
        column->addWidget(item, 0, Qt::AlignHCenter);
        column->addSpacing(gap);
    };
    const auto addIcon = [this, addItem](ShellMode mode) {
        auto* icon = new RailIcon(mode, [this, mode] { go(mode); });
        m_icons.append(icon);
        addItem(icon);
    };
    addIcon(ShellMode::dashboard);
    addIcon(ShellMode::conversation);
    column->addStretch(1);
    addIcon(ShellMode::setup);
    addIcon(ShellMode::commandCenter);
    addIcon(ShellMode::settings);
    addItem(new DesktopContextStatusChip(false));
    m_pill = new UpdatePill;
    addItem(m_pill);
    if (buildBadge) {
        m_badge = new EnvBadge(*buildBadge);
        addItem(m_badge);
    }
    m_avatar = new UserAvatarSlot;
    addItem(m_avatar);
    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            qOverload<>(&QWidget::update));
}

std::optional<QString> LeftRail::defaultBuildBadge()
{
    if (EnvConfig::isProduction()) {
        return std::nullopt;
    }
    return EnvConfig::environmentName();
}

void LeftRail::setRouter(LocationRouter* router)
{
    const bool changed = rebindListener(m_router, router, this, [this](LocationRouter* next) {
        connect(next, &LocationRouter::locationChanged, this, &LeftRail::followLocation);
    });
    if (changed) {
        followLocation();
    }
}

RailIcon* LeftRail::icon(ShellMode mode) const
{
    for (RailIcon* icon : m_icons) {
        if (icon->mode() == mode) {
            return icon;
        }
    }
    return nullptr;
}

void LeftRail::followLocation()
{
    m_active =
        m_router ? ShellModeRules::modeForPath(QUrl(m_router->location()).path()) : std::nullopt;
    for (RailIcon* icon : m_icons) {
        icon->setActive(m_active == icon->mode());
    }
}

void LeftRail::go(ShellMode mode)
{
    const QString route = ShellModeRoute::route(mode);
    if (m_router) {
        m_router->goTo(route);
    } else {
        NavigationSink::instance().go(route);
    }
}

void LeftRail::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::sidebarBackground(this));
    p.fillRect(QRect(width() - 1, 0, 1, height()), AppTheme::sidebarBorderColor(this));
}
