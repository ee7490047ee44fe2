#include "state/chat_service_conversation_data_source.h"

#include "services/chat_service.h"

ChatServiceConversationDataSource::ChatServiceConversationDataSource(ChatService* service,
                                                                     QObject* parent)
    : QObject(parent)
    , m_service(service)
{
    if (m_service) {
        m_listener = connect(m_service, &ChatService::changed, this,
                             &ChatServiceConversationDataSource::changed);
    }
}

ChatServiceConversationDataSource::~ChatServiceConversationDataSource()
{
    dispose();
}

ChatService* ChatServiceConversationDataSource::service() const
{
    return m_disposed ? nullptr : m_service.data();
}

QList<TranscriptMessage> ChatServiceConversationDataSource::messages() const
{
    QList<TranscriptMessage> items;
    if (m_disposed || !m_service) {
        return items;
    }
    const QList<Message> messages = m_service->messages();
    items.reserve(messages.size());
    for (const Message& message : messages) {
        items.append(TranscriptMessage::fromMessage(message));
    }
    return items;
}

void ChatServiceConversationDataSource::dispose()
{
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    disconnect(m_listener);
}
