#include "state/chat/chat_conversation_data_source.h"

#include "state/chat/chat_controller.h"

ChatConversationDataSource::ChatConversationDataSource(ChatController* chat, QObject* parent)
    : ConversationDataSource(parent)
    , m_chat(chat)
{
    if (m_chat) {
        m_listener =
            connect(m_chat, &ChatController::changed, this, &ChatConversationDataSource::changed);
    }
}

ChatConversationDataSource::~ChatConversationDataSource()
{
    dispose();
}

ChatController* ChatConversationDataSource::chat() const
{
    return m_disposed ? nullptr : m_chat.data();
}

QList<ConversationMessage> ChatConversationDataSource::messages() const
{
    return messageList().toList();
}

ConversationMessageList ChatConversationDataSource::messageList() const
{
    const ChatController* chat = this->chat();
    return chat ? ConversationMessageList::ofChat(chat->messages()) : ConversationMessageList();
}

bool ChatConversationDataSource::isInitialLoading() const
{
    const ChatController* chat = this->chat();
    return chat && chat->isLoading();
}

std::optional<QString> ChatConversationDataSource::errorMessage() const
{
    const ChatController* chat = this->chat();
    return chat ? chat->error() : std::nullopt;
}

bool ChatConversationDataSource::isLoadingOlder() const
{
    const ChatController* chat = this->chat();
    return chat && chat->isLoadingOlder();
}

bool ChatConversationDataSource::hasOlderMessages() const
{
    const ChatController* chat = this->chat();
    return chat && chat->hasMoreMessages();
}

std::optional<QString> ChatConversationDataSource::pollingLabel() const
{
    const ChatController* chat = this->chat();
    return chat ? chat->pollingStatus() : std::nullopt;
}

std::optional<ScreenSnapshot> ChatConversationDataSource::screenSnapshot() const
{
    const ChatController* chat = this->chat();
    return chat ? chat->screenSnapshot() : std::nullopt;
}

std::optional<SetupSessionContext> ChatConversationDataSource::setupSessionContext() const
{
    const ChatController* chat = this->chat();
    return chat ? chat->setupSessionContext() : std::nullopt;
}

std::optional<QString> ChatConversationDataSource::workflowStatus() const
{
    const ChatController* chat = this->chat();
    return chat ? chat->workflowStatus() : std::nullopt;
}

QCoro::Task<void> ChatConversationDataSource::initialLoad()
{
    // The host has opened the conversation on its chat already.
    co_return;
}

QCoro::Task<void> ChatConversationDataSource::handleHitlAction(QString, HitlAction)
{
    co_return;
}

void ChatConversationDataSource::dispose()
{
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    disconnect(m_listener);
}
