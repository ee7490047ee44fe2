#pragma once

#include "models/session_context.h"
#include "state/navigation_context.h"
#include "state/sign_in_form_state.h"

#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

class AuthService;
class TeamContextViewModel;
class User;

// What the sign-in page holds and does: the typed e-mail and password, the forgot-password
// mode, the busy flag, the inline error and the X account-switch prompt, and the three ways of
// signing in with the navigation that follows. Widget-free; the page supplies the dialogs and
// toasts through Hooks and re-reads the state on changed(). After every await the state checks
// that it still exists and the page is still shown before it changes anything. UI thread only.
class LoginScreenState final : public SignInFormState {
    Q_OBJECT
public:
    // Each empty member takes the application's own behaviour.
    struct Hooks {
        // The page is still shown (default: while this state exists).
        std::function<bool()> isShown;
        // The "Sign-in stopped" question: true to switch, false or nothing otherwise.
        std::function<QCoro::Task<std::optional<bool>>()> confirmAccountSwitch;
        // The "Account Not Found" dialog (default: nothing).
        std::function<QCoro::Task<void>()> showAccountNotFound;
        std::function<void(const QString& title, const QString& message)> showInfoToast;
        // The X link check before the X sign-in (default: XLinkHijackGuard).
        std::function<QCoro::Task<bool>()> guardX;
        // Deletes the sign-in web view's stored data (default: WindowsAuthWebviewReset).
        std::function<QCoro::Task<void>()> clearWebData;
        // Opens the first page for a session (default: PostAuthNavigation).
        std::function<QCoro::Task<void>(SessionContext context)> postAuth;
        // The home route when no session context came (default: RoleBasedNavigation).
        std::function<QCoro::Task<QString>()> homeRoute;
        // Replaces the location (default: NavigationSink).
        std::function<void(const QString& location)> navigate;
    };

    static constexpr int kSessionTries = 3;
    static constexpr std::chrono::milliseconds kSessionRetryWait{500};
    static constexpr int kMinPasswordLength = 6;

    // `team` is the root's workspace holder given to the first-page choice (may be null).
    LoginScreenState(AuthService& auth, NavigationContext navigation,
                     QPointer<TeamContextViewModel> team, Hooks hooks = {},
                     QObject* parent = nullptr);

    [[nodiscard]] const QString& email() const { return m_email; }
    [[nodiscard]] const QString& password() const { return m_password; }
    void setEmail(const QString& email);
    void setPassword(const QString& password);
    [[nodiscard]] bool isForgotPasswordMode() const { return m_forgotPasswordMode; }
    [[nodiscard]] bool isAccountSwitchPromptOpen() const { return m_accountSwitchPromptOpen; }

    // The e-mail button's rule: a trimmed e-mail that is not empty, an "@" in it as typed, a
    // password of at least kMinPasswordLength characters and no sign-in running.
    [[nodiscard]] static bool canSignInWithEmail(const QString& email, const QString& password,
                                                 bool busy);
    [[nodiscard]] bool canSignInWithEmail() const;

    QCoro::Task<void> handleEmailSignIn();
    QCoro::Task<void> handleMicrosoftSignIn();
    QCoro::Task<void> handleXSignIn();
    void navigateToForgotPassword();
    // Leaves the forgot-password mode and clears the error; the typed fields stay.
    void backToLogin();

    // The session context after up to kSessionTries single reads kSessionRetryWait apart;
    // nothing after the last. Never fails.
    [[nodiscard]] static QCoro::Task<std::optional<SessionContext>>
    fetchSessionContextWithRetry(AuthService& auth);

    // The inline message for a failed e-mail sign-in; nothing for a refusal by brand (the HTTP
    // client shows its own dialog). `logLine`, when given, receives the line to log for an
    // unexpected failure (empty otherwise), already scrubbed of `secrets`.
    [[nodiscard]] static std::optional<QString>
    emailSignInFailureMessage(const std::exception_ptr& failure, QString* logLine = nullptr,
                              const QStringList& secrets = {});

    // The e-mail collection page of a temporary provider user: the state key percent-encoded.
    [[nodiscard]] static QString collectEmailLocation(const QString& stateKey);

private:
    struct Provider {
        QString name;
        QString label;
    };

    QCoro::Task<void> signInWithProvider(Provider provider);
    QCoro::Task<void> completeSignIn(std::optional<SessionContext> context,
                                     std::optional<User> user);
    QCoro::Task<void> promptXAccountSwitch();
    QCoro::Task<void> switchXAccount();
    void go(const QString& location);

    AuthService& m_auth;
    NavigationContext m_navigation;
    QPointer<TeamContextViewModel> m_team;
    Hooks m_hooks;
    QString m_email;
    QString m_password;
    bool m_forgotPasswordMode = false;
    bool m_accountSwitchPromptOpen = false;
};
