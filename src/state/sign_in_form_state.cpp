#include "state/sign_in_form_state.h"

#include "services/rest/auth/auth_outcome.h"
#include "state/auth_page_text.h"

#include <QPointer>

SignInFormState::SignInFormState(std::function<bool()> isShown, QObject* parent)
    : QObject(parent)
    , m_isShown(std::move(isShown))
{
}

bool SignInFormState::shown() const
{
    return !m_isShown || m_isShown();
}

void SignInFormState::setBusy(bool busy)
{
    if (busy != m_busy) {
        m_busy = busy;
        Q_EMIT changed();
    }
}

void SignInFormState::setError(std::optional<QString> message)
{
    if (message != m_errorMessage) {
        m_errorMessage = std::move(message);
        Q_EMIT changed();
    }
}

void SignInFormState::setField(QString& field, const QString& text)
{
    if (field != text) {
        field = text;
        Q_EMIT changed();
    }
}

QCoro::Task<void> SignInFormState::awaitAuthRequest(QCoro::Task<AuthOutcome> request, bool& done,
                                                    FailureText failureText)
{
    setBusy(true);
    setError(std::nullopt);
    QPointer<SignInFormState> self(this);
    try {
        const AuthOutcome outcome = co_await std::move(request);
        if (!self || !shown()) {
            co_return;
        }
        if (outcome.success) {
            done = true;
            setError(std::nullopt);
            Q_EMIT changed();
        } else {
            setError(failureText(outcome));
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
