#pragma once

#include "state/sign_in_form_state.h"

#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

class AuthService;

// The page of a reset link: the e-mail and token of the link (sent unchanged, empty when the
// link had none), the new password twice, then only the success notice. Widget-free; after
// the awaited call it checks that it still exists and the page is still shown. UI thread only.
class ResetPasswordScreenState final : public SignInFormState {
    Q_OBJECT
public:
    ResetPasswordScreenState(AuthService& auth, QString email, QString token,
                             std::function<bool()> isShown = {}, QObject* parent = nullptr);

    [[nodiscard]] const QString& email() const { return m_email; }
    [[nodiscard]] const QString& newPassword() const { return m_newPassword; }
    [[nodiscard]] const QString& confirmation() const { return m_confirmation; }
    void setNewPassword(const QString& text);
    void setConfirmation(const QString& text);

    [[nodiscard]] bool isResetDone() const { return m_resetDone; }

    QCoro::Task<void> handleResetPassword();

private:
    AuthService& m_auth;
    QString m_email;
    QString m_token;
    QString m_newPassword;
    QString m_confirmation;
    bool m_resetDone = false;
};
