#include "services/app_wide/service_locator.h"

#include "services/engines/widget_orchestrator_unavailable.h"
#include "services/platform/connectivity_service.h"
#include "services/platform/notification_service.h"
#include "services/rest/auth/auth_service.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QCoreApplication>

#include <stdexcept>

namespace {

std::chrono::milliseconds g_waitLimitForTesting{0};

std::chrono::milliseconds waitLimit()
{
    return g_waitLimitForTesting > std::chrono::milliseconds::zero()
               ? g_waitLimitForTesting
               : ServiceLocator::kOrchestratorWaitLimit;
}

} // namespace

ServiceLocator::ServiceLocator() = default;
ServiceLocator::~ServiceLocator() = default;

ServiceLocator& ServiceLocator::instance()
{
    static ServiceLocator locator;
    static const bool releasedAtExit = [] {
        qAddPostRoutine([] { ServiceLocator::instance().releaseAtExit(); });
        return true;
    }();
    Q_UNUSED(releasedAtExit);
    return locator;
}

void ServiceLocator::releaseAtExit()
{
    // Later services use the earlier ones: the orchestrator goes first, the session last.
    m_orchestrator.reset();
    m_connectivity.reset();
    m_notifications.reset();
    m_auth.reset();
}

AuthService& ServiceLocator::authService()
{
    if (!m_auth) {
        m_auth = std::make_unique<AuthService>();
    }
    return *m_auth;
}

NotificationService& ServiceLocator::notificationService()
{
    if (!m_notifications) {
        m_notifications = std::make_unique<NotificationService>();
        m_notifications->setSignedIn([this] { return authService().hasCurrentUser(); });
    }
    return *m_notifications;
}

ConnectivityService& ServiceLocator::connectivityService()
{
    if (!m_connectivity) {
        m_connectivity = std::make_unique<ConnectivityService>();
    }
    return *m_connectivity;
}

WidgetOrchestrator& ServiceLocator::widgetOrchestrator() const
{
    if (!m_orchestrator) {
        throw std::logic_error(
            "WidgetOrchestrator not initialized. Call AppModules.initialize() first.");
    }
    return *m_orchestrator;
}

QCoro::Task<WidgetOrchestrator*> ServiceLocator::widgetOrchestratorAsync()
{
    if (m_orchestrator) {
        co_return m_orchestrator.get();
    }
    // A copy: a reset for tests may replace the member while this waits.
    const auto ready = m_orchestratorReady;
    const bool registered = co_await ready.waitFor(waitLimit());
    if (!registered || !m_orchestrator) {
        throw WidgetOrchestratorUnavailable(QStringLiteral(
            "WidgetOrchestrator was not registered within 30s — AppModules.initialize() failed "
            "or never ran."));
    }
    // The current one rather than the ready value: that may have been replaced meanwhile.
    co_return m_orchestrator.get();
}

void ServiceLocator::setWidgetOrchestrator(std::shared_ptr<WidgetOrchestrator> orchestrator)
{
    if (!orchestrator) {
        consolePrint(lcMain(), QStringLiteral("[ServiceLocator] Ignored an empty orchestrator"));
        return;
    }
    m_orchestrator = std::move(orchestrator);
    m_orchestratorReady.complete(m_orchestrator.get());
}

void ServiceLocator::resetForTeamSwitch()
{
    consolePrint(lcMain(), QStringLiteral("[ServiceLocator] Reset for team switch"));
}

void ServiceLocator::setOrchestratorWaitLimitForTesting(std::chrono::milliseconds limit)
{
    g_waitLimitForTesting = limit;
}

void ServiceLocator::resetForTesting()
{
    m_orchestrator.reset();
    m_orchestratorReady = SharedResult<WidgetOrchestrator*>();
}
