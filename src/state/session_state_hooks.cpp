#include "state/session_state_hooks.h"

#include "models/user.h"
#include "services/app_wide/service_locator.h"
#include "services/engines/desktop_context_service.h"
#include "services/net/logged_call.h"
#include "services/rest/auth/auth_service.h"
#include "services/stores/preferences_store.h"
#include "services/stores/session_keys.h"
#include "services/stores/widget_cache_service.h"
#include "state/auth_state.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/scope_context_view_model.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <stdexcept>

namespace {

// The cached dashboard of the user who leaves goes with them: the orchestrator's boxes, or the
// boxes on disk when no orchestrator was made in this run.
QCoro::Task<void> clearDashboardCacheForSignOut()
{
    const RestCall::FailureLine line{
        &lcDash(), QStringLiteral("[SessionState] dashboard cache not cleared: ")};
    return RestCall::orNothing(RestCall::guarded(line.atDebugLevel(), []() -> QCoro::Task<void> {
        WidgetOrchestrator* orchestrator = nullptr;
        try {
            orchestrator = &ServiceLocator::instance().widgetOrchestrator();
        } catch (const std::logic_error&) {
        }
        if (orchestrator) {
            co_await orchestrator->resetForSignOut();
        } else {
            WidgetCacheService cache;
            co_await cache.clearEverything();
        }
    }));
}

} // namespace

void installSessionStateHooks()
{
    AuthService::setSignOutHooks({
        .signedOut = [] { AuthState::instance().setAuthenticated(false); },
        .clearSessionState = []() -> QCoro::Task<void> {
            co_await ScopeContextViewModel::clearForSignOut();
            co_await clearDashboardCacheForSignOut();
            // Captured events not uploaded yet belong to the account that signed out.
            co_await DesktopContextService::instance().clearForSignOut();
        },
    });
    // Cached dashboard modules belong to the signed-in user and the workspace they act in.
    WidgetOrchestrator::setCacheOwnerSource([] {
        const auto& user = ServiceLocator::instance().authService().currentUser();
        const QString leader =
            PreferencesStore::instance().getString(SessionKeys::lastLeaderId).value_or(QString());
        return (user ? user->id() : QString()) + QChar(0x1f) + leader;
    });
}
