#pragma once

#include <QObject>

// Whether a user is signed in; the router listens to it. One instance for the process.
class AuthState final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static AuthState& instance();

    [[nodiscard]] bool isAuthenticated() const { return m_isAuthenticated; }
    // Notifies only when the value changes.
    void setAuthenticated(bool value);

    // Written directly (without notifying) by the sign-in pages while they route the user
    // themselves; while true the router leaves a signed-in user on the sign-in page.
    bool isPostAuthNavigating = false;

Q_SIGNALS:
    void changed();

private:
    AuthState() = default;
    bool m_isAuthenticated = false;
};

// The process-wide instance.
[[nodiscard]] inline AuthState& authState()
{
    return AuthState::instance();
}
