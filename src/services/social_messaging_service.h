#pragma once

#include <QString>

#include <qcorotask.h>

#include <optional>

// The service's direct-message calls for Facebook Pages (Messenger) and Instagram business
// accounts. Stateless; every call runs on the shared HTTP client.
class SocialMessagingService final {
public:
    SocialMessagingService() = delete;

    // POST "/social-messaging/conversations/<id>/reply" with "platform", "pageId",
    // "igAccountId" (only when given), "recipientId" and "message". A failure is logged and
    // reaches the caller unchanged.
    [[nodiscard]] static QCoro::Task<void>
    sendReply(QString conversationId, QString message, QString pageId, QString platform,
              QString recipientId, std::optional<QString> igAccountId = std::nullopt);
};
