#pragma once

#include "models/social_conversations_response.h"
#include "models/social_messages_response.h"

#include <QString>

#include <qcorotask.h>

#include <optional>

// The service's direct-message calls for Facebook Pages (Messenger) and Instagram business
// accounts. Stateless; every call runs on the shared HTTP client.
class SocialMessagingService final {
public:
    SocialMessagingService() = delete;

    // GET "/social-messaging/conversations" with "platform", "pageId", "igAccountId" (only when
    // given) and "limit" 25; every conversation carries the page, platform and account asked for.
    // A failure (a body that is neither empty nor a JSON object included) is logged and raised.
    [[nodiscard]] static QCoro::Task<SocialConversationsResponse>
    getConversations(std::optional<QString> igAccountId, QString pageId, QString platform);
    // GET "/social-messaging/conversations/<id>/messages" with the same query.
    [[nodiscard]] static QCoro::Task<SocialMessagesResponse>
    getMessages(QString conversationId, std::optional<QString> igAccountId, QString pageId,
                QString platform);

    // POST "/social-messaging/conversations/<id>/reply" with "platform", "pageId",
    // "igAccountId" (only when given), "recipientId" and "message". A failure is logged and
    // reaches the caller unchanged.
    [[nodiscard]] static QCoro::Task<void>
    sendReply(QString conversationId, QString message, QString pageId, QString platform,
              QString recipientId, std::optional<QString> igAccountId = std::nullopt);
};
