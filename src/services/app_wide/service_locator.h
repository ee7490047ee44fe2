#pragma once

#include "utils/shared_result.h"

#include <qcorotask.h>

#include <chrono>
#include <memory>

class AuthService;
class ConnectivityService;
class NotificationService;
class WidgetOrchestrator;

// The registry of the process-wide services. The authentication, notification and connectivity
// services are created on first use; the dashboard orchestrator exists only once AppModules has
// registered it after the first frame. Only the app's composition root reads it (and the services'
// own defaults); the orchestrator is a dashboard engine of the state layer, held here by an opaque
// pointer that the registering code made, so this layer never needs its definition. Lives for the
// whole process; UI thread only.
class ServiceLocator final {
public:
    // How long widgetOrchestratorAsync() waits for the registration.
    static constexpr std::chrono::milliseconds kOrchestratorWaitLimit{30000};

    [[nodiscard]] static ServiceLocator& instance();

    [[nodiscard]] AuthService& authService();
    [[nodiscard]] NotificationService& notificationService();
    [[nodiscard]] ConnectivityService& connectivityService();

    // Throws std::logic_error "WidgetOrchestrator not initialized. Call AppModules.initialize()
    // first." while none is registered.
    [[nodiscard]] WidgetOrchestrator& widgetOrchestrator() const;

    // The registered orchestrator (never null): at once when there is one, else as soon as it
    // is registered. Each waiter gives up after kOrchestratorWaitLimit with
    // WidgetOrchestratorUnavailable; later waiters still succeed once the registration comes.
    [[nodiscard]] QCoro::Task<WidgetOrchestrator*> widgetOrchestratorAsync();

    // Takes ownership and wakes the waiters with the first orchestrator ever registered.
    // Replacing a registered orchestrator destroys the old one; AppModules registers exactly one.
    // Shared so that it is destroyed by the deleter made where the type is complete.
    void setWidgetOrchestrator(std::shared_ptr<WidgetOrchestrator> orchestrator);

    // The team-switch hook of the locator. The switch clears the caches itself, so this only
    // prints its line; the registrations stay.
    void resetForTeamSwitch();

    // Tests only: a shorter wait limit (zero or less restores kOrchestratorWaitLimit).
    static void setOrchestratorWaitLimitForTesting(std::chrono::milliseconds limit);
    // Tests only: forgets the orchestrator and starts a new pending ready result.
    void resetForTesting();

    ServiceLocator(const ServiceLocator&) = delete;
    ServiceLocator& operator=(const ServiceLocator&) = delete;
    ~ServiceLocator();

private:
    ServiceLocator();
    // Ends every service while the application object is being destroyed, before the program's
    // static data (the database connections among it) is torn down behind them.
    void releaseAtExit();

    std::unique_ptr<AuthService> m_auth;
    std::unique_ptr<NotificationService> m_notifications;
    std::unique_ptr<ConnectivityService> m_connectivity;
    std::shared_ptr<WidgetOrchestrator> m_orchestrator;
    SharedResult<WidgetOrchestrator*> m_orchestratorReady;
};
