#pragma once

#include "state/navigation_context.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class AuthLayout;
class AuthNoticeBox;
class AuthService;
class CleanButton;
class ElegantTextField;
class ForgotPasswordScreen;
class QFrame;
class LoginScreenState;
class QLabel;
class QStackedLayout;
class SignInProviderTile;
class TeamContextViewModel;
class TextActionButton;
class ThemeProvider;

// The page of "/login": e-mail and password, the X and Microsoft tiles, "Forgot password?"
// (which shows a new ForgotPasswordScreen in place of the form; the typed e-mail and password
// stay), the notice on the use of AI with its privacy-policy link, and the help action.
class LoginScreen final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // The home-route choice when no session context comes.
        NavigationContext navigation;
        // The root's workspace holder for the first-page choice (may be null).
        QPointer<TeamContextViewModel> team;
        // Drives the frame's theme toggle (may be null).
        ThemeProvider* theme = nullptr;
        // The top bar's help action (empty: none).
        std::function<void()> onHelp;
        // Hands an address to the outside browser; true when it was taken (empty: never taken).
        std::function<bool(const QUrl& address)> openExternal;
    };

    LoginScreen(AuthService& auth, Environment environment, QWidget* parent = nullptr);

    // The privacy policy on the brand's public web site.
    [[nodiscard]] static QUrl privacyPolicyAddress();

    [[nodiscard]] LoginScreenState* state() const { return m_state; }
    [[nodiscard]] AuthLayout* frame() const { return m_frame; }
    [[nodiscard]] ElegantTextField* emailField() const { return m_email; }
    [[nodiscard]] ElegantTextField* passwordField() const { return m_password; }
    [[nodiscard]] TextActionButton* forgotPasswordButton() const { return m_forgot; }
    [[nodiscard]] QLabel* aiNotice() const { return m_aiNotice; }
    [[nodiscard]] AuthNoticeBox* errorBox() const { return m_error; }
    [[nodiscard]] CleanButton* signInButton() const { return m_signIn; }
    [[nodiscard]] SignInProviderTile* xTile() const { return m_xTile; }
    [[nodiscard]] SignInProviderTile* appleTile() const { return m_appleTile; }
    [[nodiscard]] SignInProviderTile* microsoftTile() const { return m_microsoftTile; }
    // The forgot-password screen while it is shown, else null.
    [[nodiscard]] ForgotPasswordScreen* forgotPasswordScreen() const;

protected:
    // Opens with the keyboard in the e-mail field, not on the frame's top-bar actions.
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] QWidget* buildForm();
    [[nodiscard]] QWidget* buildFooter();
    void refresh();
    void refreshNotice();
    void submit();
    void openPrivacyPolicy();

    AuthService& m_auth;
    Environment m_environment;
    LoginScreenState* m_state = nullptr;
    QStackedLayout* m_stack = nullptr;
    AuthLayout* m_frame = nullptr;
    ElegantTextField* m_email = nullptr;
    ElegantTextField* m_password = nullptr;
    TextActionButton* m_forgot = nullptr;
    QLabel* m_aiNotice = nullptr;
    AuthNoticeBox* m_error = nullptr;
    CleanButton* m_signIn = nullptr;
    SignInProviderTile* m_xTile = nullptr;
    SignInProviderTile* m_appleTile = nullptr;
    SignInProviderTile* m_microsoftTile = nullptr;
    QList<QFrame*> m_rules;
    QPointer<ForgotPasswordScreen> m_forgotScreen;
    // The page's text field (e-mail or password) that last had the keyboard focus: a page shown
    // again (its tree built anew around it, as on a theme change) gives it back instead of
    // starting over in the e-mail field.
    QPointer<QWidget> m_lastFocus;
};
