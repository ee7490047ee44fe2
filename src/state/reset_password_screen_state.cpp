#include "state/reset_password_screen_state.h"

#include "services/auth_outcome.h"
#include "services/auth_service.h"
#include "state/auth_page_text.h"

using namespace Qt::Literals::StringLiterals;

ResetPasswordScreenState::ResetPasswordScreenState(AuthService& auth, QString email, QString token,
                                                   std::function<bool()> isShown, QObject* parent)
    : SignInFormState(std::move(isShown), parent)
    , m_auth(auth)
    , m_email(std::move(email))
    , m_token(std::move(token))
{
}

void ResetPasswordScreenState::setNewPassword(const QString& text)
{
    setField(m_newPassword, text);
}

void ResetPasswordScreenState::setConfirmation(const QString& text)
{
    setField(m_confirmation, text);
}

QCoro::Task<void> ResetPasswordScreenState::handleResetPassword()
{
    if (std::optional<QString> problem =
            AuthPageText::newPasswordProblem(m_newPassword, m_confirmation)) {
        setError(std::move(problem));
        co_return;
    }
    setBusy(true);
    setError(std::nullopt);
    QPointer<ResetPasswordScreenState> self(this);
    const QString email = m_email;
    const QString newPassword = m_newPassword;
    const QString token = m_token;
    try {
        const AuthOutcome outcome = co_await m_auth.resetPassword(email, newPassword, token);
        if (!self || !shown()) {
            co_return;
        }
        if (outcome.success) {
            m_resetDone = true;
            setError(std::nullopt);
            Q_EMIT changed();
        } else {
            setError(AuthPageText::passwordResetFailure(
                outcome, u"That reset link did not work. Please request a new one."_s));
        }
    } catch (...) {
        if (self && shown()) {
            setError(QString::fromUtf8(AuthPageText::kUnexpected));
        }
    }
    if (self && shown()) {
        setBusy(false);
    }
}
