#include "services/net/repository_exception.h"

RepositoryException::RepositoryException(QString message)
    : m_message(std::move(message))
    , m_what(text().toUtf8())
{
}

QString RepositoryException::text() const
{
    return QStringLiteral("Exception: ") + m_message;
}
