#include "state/reset_password_screen_state.h"

#include "services/rest/auth/auth_outcome.h"
#include "services/rest/auth/auth_service.h"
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
    const FailureText failure = [](const AuthOutcome& outcome) {
        return AuthPageText::passwordResetFailure(
            outcome, u"That reset link did not work. Please request a new one."_s);
    };
    co_await awaitAuthRequest(m_auth.resetPassword(m_email, m_newPassword, m_token), m_resetDone,
                              failure);
}
