#include "state/chat_service_conversation_data_source.h"

#include "services/chat_service.h"

ChatServiceConversationDataSource::ChatServiceConversationDataSource(ChatService* service,
                                                                     QObject* parent)
    : ConversationDataSource(parent)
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

QList<ConversationMessage> ChatServiceConversationDataSource::messages() const
{
    return messageList().toList();
}

ConversationMessageList ChatServiceConversationDataSource::messageList() const
{
    const ChatService* chat = service();
    return chat ? ConversationMessageList::ofChat(chat->messages()) : ConversationMessageList();
}

bool ChatServiceConversationDataSource::isInitialLoading() const
{
    const ChatService* chat = service();
    return chat && chat->isLoading();
}

std::optional<QString> ChatServiceConversationDataSource::errorMessage() const
{
    const ChatService* chat = service();
    return chat ? chat->error() : std::nullopt;
}

bool ChatServiceConversationDataSource::isLoadingOlder() const
{
    const ChatService* chat = service();
    return chat && chat->isLoadingOlder();
}

bool ChatServiceConversationDataSource::hasOlderMessages() const
{
    const ChatService* chat = service();
    return chat && chat->hasMoreMessages();
}

std::optional<QString> ChatServiceConversationDataSource::pollingLabel() const
{
    const ChatService* chat = service();
    return chat ? chat->pollingStatus() : std::nullopt;
}

std::optional<ScreenSnapshot> ChatServiceConversationDataSource::screenSnapshot() const
{
    const ChatService* chat = service();
    return chat ? chat->screenSnapshot() : std::nullopt;
}

std::optional<SetupSessionContext> ChatServiceConversationDataSource::setupSessionContext() const
{
    const ChatService* chat = service();
    return chat ? chat->setupSessionContext() : std::nullopt;
}

std::optional<QString> ChatServiceConversationDataSource::workflowStatus() const
{
    const ChatService* chat = service();
    return chat ? chat->workflowStatus() : std::nullopt;
}

QCoro::Task<void> ChatServiceConversationDataSource::initialLoad()
{
    // The host has opened the conversation on its chat service already.
    co_return;
}

QCoro::Task<void> ChatServiceConversationDataSource::handleHitlAction(QString, HitlAction)
{
    co_return;
}

void ChatServiceConversationDataSource::dispose()
{
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    disconnect(m_listener);
}
