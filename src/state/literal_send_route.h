#pragma once

#include "state/literal_send_binding.h"

#include <QHash>
#include <QString>

#include <functional>

// Where the composer's own text goes in the you mode and what runs once it went out: the kind
// of sender, the ids it needs, and the labels the composer shows (binding).
struct LiteralSendRoute {
    using OnSent = std::function<void(const QString& text)>;

    // "fb_dm", "ig_dm" or "whatsapp_dm" can be sent; other kinds may be declared for the
    // composer's texts only.
    QString kind;
    LiteralSendBinding binding;
    QHash<QString, QString> target;
    // Runs after a successful send only.
    OnSent onSent;

    // Messenger: target "conversationId", "pageId", "recipientId".
    [[nodiscard]] static LiteralSendRoute fbDm(QString conversationId, QString pageId,
                                               QString recipientId, QString recipientLabel,
                                               OnSent onSent = {});
    // Instagram: as fbDm plus "igAccountId" (left out when empty).
    [[nodiscard]] static LiteralSendRoute igDm(QString conversationId, QString pageId,
                                               QString igAccountId, QString recipientId,
                                               QString recipientLabel, OnSent onSent = {});
    // WhatsApp: target "contactPhone".
    [[nodiscard]] static LiteralSendRoute whatsappDm(QString contactPhone, QString recipientLabel,
                                                     OnSent onSent = {});
};
