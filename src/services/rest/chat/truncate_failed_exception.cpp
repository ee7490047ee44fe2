#include "services/rest/chat/truncate_failed_exception.h"

TruncateFailedException::TruncateFailedException(QString message)
    : m_message(std::move(message))
    , m_what(text().toUtf8())
{
}

QString TruncateFailedException::text() const
{
    return QStringLiteral("TruncateFailedException(") + m_message + u')';
}
