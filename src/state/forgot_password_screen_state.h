#pragma once

#include "state/sign_in_form_state.h"

#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

class AuthService;

// The forgot-password flow inside the sign-in page: the e-mail step sends a one-time code, the
// code step sets the new password with it, then only the success notice remains. There is no
// way back from the code step inside the flow. Widget-free; after every await it checks that
// it still exists and, where the flow says so, that the page is still shown. UI thread only.
class ForgotPasswordScreenState final : public SignInFormState {
    Q_OBJECT
public:
    static constexpr int kMinCodeLength = 4;

    // `isShown` tells whether the page is still shown (empty: always).
    explicit ForgotPasswordScreenState(AuthService& auth, std::function<bool()> isShown = {},
                                       QObject* parent = nullptr);

    [[nodiscard]] const QString& email() const { return m_email; }
    [[nodiscard]] const QString& code() const { return m_code; }
    [[nodiscard]] const QString& newPassword() const { return m_newPassword; }
    [[nodiscard]] const QString& confirmation() const { return m_confirmation; }
    void setEmail(const QString& text);
    void setCode(const QString& text);
    void setNewPassword(const QString& text);
    void setConfirmation(const QString& text);

    [[nodiscard]] bool isCodeSent() const { return m_codeSent; }
    [[nodiscard]] bool isResetDone() const { return m_resetDone; }

    // "Send OTP": a trimmed e-mail that is not empty, with "@" as typed, while not busy.
    [[nodiscard]] bool canSendCode() const;
    // "Reset Password": a trimmed code of at least kMinCodeLength, a new password long enough
    // for AuthPageText::newPasswordProblem and equal to the confirmation exactly, while not
    // busy.
    [[nodiscard]] bool canResetPassword() const;

    QCoro::Task<void> handlePasswordReset();
    QCoro::Task<void> handleResetPassword();

private:
    AuthService& m_auth;
    QString m_email;
    QString m_code;
    QString m_newPassword;
    QString m_confirmation;
    bool m_codeSent = false;
    bool m_resetDone = false;
};
