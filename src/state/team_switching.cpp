#include "state/team_switching.h"

#include "services/app_wide/service_locator.h"
#include "services/stores/data_cache.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/navigation_sink.h"

#include <QTimer>
#include <QUrl>

#include <stdexcept>

namespace {

bool& inProgress()
{
    static bool value = false;
    return value;
}

std::optional<SessionTeamMembership>& handedOver()
{
    static std::optional<SessionTeamMembership> value;
    return value;
}

} // namespace

void TeamSwitching::start(const QString& target, std::optional<SessionTeamMembership> membership)
{
    if (inProgress()) {
        return;
    }
    inProgress() = true;
    QTimer::singleShot(kGuard, [] { inProgress() = false; });
    handedOver() = std::move(membership);
    NavigationSink::instance().go(QStringLiteral("/switching?target=") +
                                  QString::fromLatin1(QUrl::toPercentEncoding(target)));
}

QCoro::Task<void> TeamSwitching::switchToTeam(SessionTeamMembership membership)
{
    const QString name = membership.leaderName();
    start(name, std::move(membership));
    co_return;
}

QCoro::Task<void> TeamSwitching::switchToPersonal()
{
    start(QStringLiteral("your account"), std::nullopt);
    co_return;
}

std::optional<SessionTeamMembership> TeamSwitching::takeSwitchTarget()
{
    std::optional<SessionTeamMembership> taken = std::move(handedOver());
    handedOver().reset();
    return taken;
}

bool TeamSwitching::isSwitchInProgress()
{
    return inProgress();
}

QCoro::Task<void> TeamSwitching::flushTeamCaches()
{
    DataCache::clearAll();
    WidgetOrchestrator* orchestrator = nullptr;
    try {
        orchestrator = &ServiceLocator::instance().widgetOrchestrator();
    } catch (const std::logic_error&) {
    }
    if (orchestrator) {
        try {
            co_await orchestrator->resetForTeamSwitch();
        } catch (...) {
        }
    }
    ServiceLocator::instance().resetForTeamSwitch();
}
