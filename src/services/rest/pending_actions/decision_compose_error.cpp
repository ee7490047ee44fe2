#include "services/rest/pending_actions/decision_compose_error.h"

DecisionComposeError::DecisionComposeError(QString error, QString reason,
                                           std::optional<QString> fallbackChannel)
    : m_error(std::move(error))
    , m_reason(std::move(reason))
    , m_fallbackChannel(std::move(fallbackChannel))
    , m_what(text().toUtf8())
{
}

QString DecisionComposeError::text() const
{
    return QStringLiteral("DecisionComposeError(") + m_error + QStringLiteral(": ") + m_reason +
           u')';
}
