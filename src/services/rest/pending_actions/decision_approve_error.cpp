#include "services/rest/pending_actions/decision_approve_error.h"

DecisionApproveError::DecisionApproveError(QString message, std::optional<QString> operatorMessage)
    : m_message(std::move(message))
    , m_operatorMessage(std::move(operatorMessage))
    , m_what(text().toUtf8())
{
}

QString DecisionApproveError::text() const
{
    return QStringLiteral("DecisionApproveError(") + m_message + u')';
}
