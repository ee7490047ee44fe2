#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class AuthLayout;
class AuthNoticeBox;
class AuthService;
class CleanButton;
class CollectEmailPageState;
class ElegantTextField;
class TeamContextViewModel;
class TextActionButton;
class ThemeProvider;

// The page of "/collect-email": the e-mail step ("Complete Your Sign-In") has a code sent to
// an address, the code step ("Verify Your Email") checks it and signs the user in. While a
// request runs every field and button is disabled.
class CollectEmailPage final : public QWidget {
    Q_OBJECT
public:
    CollectEmailPage(AuthService& auth, QString stateKey, QPointer<TeamContextViewModel> team,
                     ThemeProvider* theme, QWidget* parent = nullptr);

    [[nodiscard]] CollectEmailPageState* state() const { return m_state; }
    [[nodiscard]] AuthLayout* frame() const { return m_frame; }
    [[nodiscard]] ElegantTextField* emailField() const { return m_email; }
    [[nodiscard]] ElegantTextField* codeField() const { return m_code; }
    [[nodiscard]] CleanButton* sendButton() const { return m_send; }
    [[nodiscard]] CleanButton* verifyButton() const { return m_verify; }
    [[nodiscard]] TextActionButton* changeEmailButton() const { return m_changeEmail; }
    [[nodiscard]] TextActionButton* backButton() const { return m_back; }
    [[nodiscard]] AuthNoticeBox* errorBox() const { return m_error; }

private:
    void refresh();
    void send();
    void verify();

    CollectEmailPageState* m_state = nullptr;
    AuthLayout* m_frame = nullptr;
    ElegantTextField* m_email = nullptr;
    ElegantTextField* m_code = nullptr;
    AuthNoticeBox* m_error = nullptr;
    CleanButton* m_send = nullptr;
    CleanButton* m_verify = nullptr;
    TextActionButton* m_changeEmail = nullptr;
    TextActionButton* m_back = nullptr;
};
