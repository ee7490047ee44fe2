#include "state/auth_state.h"

AuthState& AuthState::instance()
{
    static AuthState* state = new AuthState;
    return *state;
}

void AuthState::setAuthenticated(bool value)
{
    if (value == m_isAuthenticated) {
        return;
    }
    m_isAuthenticated = value;
    Q_EMIT changed();
}
