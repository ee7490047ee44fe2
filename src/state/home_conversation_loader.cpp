#include "state/home_conversation_loader.h"

#include "state/chat/chat_controller.h"
#include "utils/timestamp.h"

HomeConversationLoader::HomeConversationLoader()
    : m_chatService(std::make_unique<ChatController>())
{
}

HomeConversationLoader::~HomeConversationLoader() = default;

QCoro::Task<std::optional<Conversation>> HomeConversationLoader::load(QString conversationId)
{
    const std::weak_ptr<int> alive = m_alive;
    co_await m_chatService->initializeConversation(conversationId);
    if (alive.expired()) {
        co_return std::nullopt;
    }
    const QList<Message> messages = m_chatService->messages();
    if (messages.isEmpty()) {
        co_return std::nullopt;
    }
    Conversation::Fields fields;
    fields.id = conversationId;
    fields.title = messages.first().content().section(QLatin1Char('\n'), 0, 0);
    fields.source = ConversationSource::Others;
    fields.createdAt = Timestamp::now();
    fields.updatedAt = Timestamp::now();
    co_return Conversation(std::move(fields));
}
