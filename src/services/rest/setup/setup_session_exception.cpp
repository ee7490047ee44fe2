#include "services/rest/setup/setup_session_exception.h"

SetupSessionException::SetupSessionException(QString message, std::optional<int> statusCode)
    : m_message(std::move(message))
    , m_statusCode(statusCode)
    , m_what(text().toUtf8())
{
}

QString SetupSessionException::text() const
{
    return QStringLiteral("SetupSessionException(") +
           (m_statusCode ? QString::number(*m_statusCode) : QStringLiteral("null")) +
           QStringLiteral("): ") + m_message;
}
