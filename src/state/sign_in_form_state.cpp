#include "state/sign_in_form_state.h"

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
