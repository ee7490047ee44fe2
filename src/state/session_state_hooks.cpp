#include "state/session_state_hooks.h"

#include "services/auth_service.h"
#include "state/auth_state.h"
#include "state/scope_context_view_model.h"

void installSessionStateHooks()
{
    AuthService::setSignOutHooks({
        .signedOut = [] { AuthState::instance().setAuthenticated(false); },
        .clearSessionState = []() -> QCoro::Task<void> {
            co_await ScopeContextViewModel::clearForSignOut();
        },
    });
}
