#include "state/forgot_password_screen_state.h"

#include "services/rest/auth/auth_outcome.h"
#include "services/rest/auth/auth_service.h"
#include "state/auth_page_text.h"

using namespace Qt::Literals::StringLiterals;

ForgotPasswordScreenState::ForgotPasswordScreenState(AuthService& auth,
                                                     std::function<bool()> isShown, QObject* parent)
    : SignInFormState(std::move(isShown), parent)
    , m_auth(auth)
{
}

void ForgotPasswordScreenState::setEmail(const QString& text)
{
    setField(m_email, text);
}

void ForgotPasswordScreenState::setCode(const QString& text)
{
    setField(m_code, text);
}

void ForgotPasswordScreenState::setNewPassword(const QString& text)
{
    setField(m_newPassword, text);
}

void ForgotPasswordScreenState::setConfirmation(const QString& text)
{
    setField(m_confirmation, text);
}

bool ForgotPasswordScreenState::canSendCode() const
{
    return !m_email.trimmed().isEmpty() && m_email.contains(u'@') && !isBusy();
}

bool ForgotPasswordScreenState::canResetPassword() const
{
    return m_code.trimmed().size() >= kMinCodeLength &&
           m_newPassword.size() >= AuthPageText::kMinNewPasswordLength &&
           m_newPassword == m_confirmation && !isBusy();
}

QCoro::Task<void> ForgotPasswordScreenState::handlePasswordReset()
{
    if (m_email.trimmed().isEmpty()) {
        setError(u"Please enter your email address"_s);
        co_return;
    }
    const FailureText failure = [](const AuthOutcome& outcome) {
        return AuthPageText::codeRequestFailure(outcome, AuthPageText::CodeFlow::passwordReset);
    };
    co_await awaitAuthRequest(m_auth.requestPasswordReset(m_email.trimmed()), m_codeSent, failure);
}

QCoro::Task<void> ForgotPasswordScreenState::handleResetPassword()
{
    if (m_code.trimmed().isEmpty()) {
        setError(u"Please enter the OTP"_s);
        co_return;
    }
    if (std::optional<QString> problem =
            AuthPageText::newPasswordProblem(m_newPassword, m_confirmation)) {
        setError(std::move(problem));
        co_return;
    }
    const FailureText failure = [](const AuthOutcome& outcome) {
        return AuthPageText::passwordResetFailure(
            outcome, u"That code did not work. Please request a new one."_s);
    };
    co_await awaitAuthRequest(
        m_auth.resetPassword(m_email.trimmed(), m_newPassword, m_code.trimmed()), m_resetDone,
        failure);
}
