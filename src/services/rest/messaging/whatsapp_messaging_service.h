#pragma once

#include "models/social_conversations_response.h"
#include "models/social_messages_response.h"

#include <QString>

#include <qcorotask.h>

#include <optional>

// The WhatsApp messaging calls of the connected number. Stateless; every call runs on the shared
// HTTP client, and every failure is logged and reaches the caller unchanged.
class WhatsAppMessagingService final {
public:
    WhatsAppMessagingService() = delete;

    // POST "/whatsapp/messaging/conversations/<phone>/reply" with {"message"} and
    // "platformAccountId" when given.
    [[nodiscard]] static QCoro::Task<void>
    sendReply(QString contactPhone, QString message,
              std::optional<QString> platformAccountId = std::nullopt);
    // The 50 newest messages of the contact's thread.
    [[nodiscard]] static QCoro::Task<SocialMessagesResponse> getMessages(QString contactPhone);
    // The 25 newest threads, with the page id "self" and the platform "whatsapp".
    [[nodiscard]] static QCoro::Task<SocialConversationsResponse> getConversations();
};
