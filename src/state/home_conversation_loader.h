#pragma once

#include "models/conversation.h"

#include <QString>

#include <qcorotask.h>

#include <memory>
#include <optional>

class ChatController;

// The record of the conversation the narrow home shows in its conversation mode, read through a
// chat controller of its own: the conversation's first message's first line is its title. Owned by
// the page; destroying it ends its chat controller with it, and a read still waiting then answers
// nothing. UI thread only.
class HomeConversationLoader final {
public:
    HomeConversationLoader();
    ~HomeConversationLoader();
    HomeConversationLoader(const HomeConversationLoader&) = delete;
    HomeConversationLoader& operator=(const HomeConversationLoader&) = delete;

    // The conversation's record; nothing when it has no message. Throws when the conversation
    // cannot be read.
    [[nodiscard]] QCoro::Task<std::optional<Conversation>> load(QString conversationId);

private:
    std::unique_ptr<ChatController> m_chatService;
    // Expires with the loader: a read that resumes later finds it gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
