#include "services/app_wide/new_conversation_notifier.h"

void NewConversationNotifier::setValue(const QString& conversationId)
{
    m_value = conversationId;
    Q_EMIT changed(conversationId);
}
