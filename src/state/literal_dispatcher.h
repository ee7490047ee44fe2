#pragma once

#include "models/attachment.h"
#include "state/literal_send_binding.h"

#include <QList>
#include <QString>

#include <qcorotask.h>

// Sends the composer's own text to the contact of a direct-message thread, by the route's kind:
// "whatsapp_dm" through WhatsAppMessagingService, "fb_dm" and "ig_dm" through
// SocialMessagingService. Attachments are not sent yet (a diagnostic line counts them).
class LiteralDispatcher final {
public:
    LiteralDispatcher() = delete;

    // Runs the route's onSent with the text once the sender succeeded. Fails with the sender's
    // failure, or with LiteralSendError for a kind without a sender or a target missing an id;
    // onSent never runs then, so the caller can put the text back.
    [[nodiscard]] static QCoro::Task<void> send(LiteralSendBinding route, QString text,
                                                QList<Attachment> attachments = {});
};
