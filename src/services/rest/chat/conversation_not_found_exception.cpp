#include "services/rest/chat/conversation_not_found_exception.h"

ConversationNotFoundException::ConversationNotFoundException(QString conversationId)
    : m_conversationId(std::move(conversationId))
    , m_what(text().toUtf8())
{
}

QString ConversationNotFoundException::text() const
{
    return QStringLiteral("ConversationNotFoundException(") + m_conversationId + u')';
}
