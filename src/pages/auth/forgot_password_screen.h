#pragma once

#include <QWidget>

#include <functional>

class AuthLayout;
class AuthNoticeBox;
class AuthService;
class CleanButton;
class ElegantTextField;
class ForgotPasswordScreenState;
class TextActionButton;
class ThemeProvider;

// The forgot-password flow the sign-in page shows in place of its form: the e-mail step
// ("Send OTP"), the code step (code, new password twice, "Reset Password") and the success
// notice, in the sign-in frame, with "Back to Login" under the card. A new screen starts empty.
class ForgotPasswordScreen final : public QWidget {
    Q_OBJECT
public:
    // `onBack` runs on "Back to Login"; `theme` drives the frame's theme toggle (may be null).
    ForgotPasswordScreen(AuthService& auth, std::function<void()> onBack, ThemeProvider* theme,
                         QWidget* parent = nullptr);

    [[nodiscard]] ForgotPasswordScreenState* state() const { return m_state; }
    [[nodiscard]] AuthLayout* frame() const { return m_frame; }
    [[nodiscard]] ElegantTextField* emailField() const { return m_email; }
    [[nodiscard]] ElegantTextField* codeField() const { return m_code; }
    [[nodiscard]] ElegantTextField* newPasswordField() const { return m_newPassword; }
    [[nodiscard]] ElegantTextField* confirmationField() const { return m_confirmation; }
    [[nodiscard]] CleanButton* sendButton() const { return m_send; }
    [[nodiscard]] CleanButton* resetButton() const { return m_reset; }
    [[nodiscard]] AuthNoticeBox* errorBox() const { return m_error; }
    [[nodiscard]] AuthNoticeBox* successBox() const { return m_success; }
    [[nodiscard]] TextActionButton* backButton() const { return m_back; }

private:
    void refresh();
    void send();
    void reset();

    ForgotPasswordScreenState* m_state = nullptr;
    AuthLayout* m_frame = nullptr;
    AuthNoticeBox* m_success = nullptr;
    ElegantTextField* m_email = nullptr;
    ElegantTextField* m_code = nullptr;
    ElegantTextField* m_newPassword = nullptr;
    ElegantTextField* m_confirmation = nullptr;
    AuthNoticeBox* m_error = nullptr;
    CleanButton* m_send = nullptr;
    CleanButton* m_reset = nullptr;
    TextActionButton* m_back = nullptr;
};
