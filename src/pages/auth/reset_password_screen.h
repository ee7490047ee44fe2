#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class AuthLayout;
class AuthNoticeBox;
class AuthService;
class CleanButton;
class ElegantTextField;
class ResetPasswordScreenState;
class StyledTextLabel;
class TextActionButton;
class ThemeProvider;

// The page of a reset link: "Email: " and the link's address, the new password twice and
// "Reset Password", then only the success notice; "Back to Login" under the card.
class ResetPasswordScreen final : public QWidget {
    Q_OBJECT
public:
    // An empty `onBack` goes to "/login".
    ResetPasswordScreen(AuthService& auth, QString email, QString token,
                        std::function<void()> onBack, ThemeProvider* theme,
                        QWidget* parent = nullptr);

    [[nodiscard]] ResetPasswordScreenState* state() const { return m_state; }
    [[nodiscard]] AuthLayout* frame() const { return m_frame; }
    [[nodiscard]] StyledTextLabel* emailLine() const { return m_emailLine; }
    [[nodiscard]] ElegantTextField* newPasswordField() const { return m_newPassword; }
    [[nodiscard]] ElegantTextField* confirmationField() const { return m_confirmation; }
    [[nodiscard]] CleanButton* resetButton() const { return m_reset; }
    [[nodiscard]] AuthNoticeBox* errorBox() const { return m_error; }
    [[nodiscard]] AuthNoticeBox* successBox() const { return m_success; }
    [[nodiscard]] TextActionButton* backButton() const { return m_back; }

private:
    void refresh();
    void submit();

    ResetPasswordScreenState* m_state = nullptr;
    AuthLayout* m_frame = nullptr;
    AuthNoticeBox* m_success = nullptr;
    StyledTextLabel* m_emailLine = nullptr;
    ElegantTextField* m_newPassword = nullptr;
    ElegantTextField* m_confirmation = nullptr;
    AuthNoticeBox* m_error = nullptr;
    CleanButton* m_reset = nullptr;
    TextActionButton* m_back = nullptr;
};
