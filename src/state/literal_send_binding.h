#pragma once

#include <QHash>
#include <QString>

#include <functional>

// The direct-message thread that the composer's own text goes to in the you mode: the labels the
// composer shows, the kind of sender, the ids it needs, and what runs once the text went out.
struct LiteralSendBinding {
    using OnSent = std::function<void(const QString& text)>;

    // "Messenger", "Instagram DM" or "WhatsApp".
    QString channelLabel;
    // The name shown for the other party.
    QString recipientLabel;
    // "fb_dm", "ig_dm" or "whatsapp_dm" can be sent; other kinds may be declared for the
    // composer's texts only.
    QString kind = {};
    QHash<QString, QString> target = {};
    // Runs after a successful send only.
    OnSent onSent = {};

    // Messenger: target "conversationId", "pageId", "recipientId".
    [[nodiscard]] static LiteralSendBinding fbDm(QString conversationId, QString pageId,
                                                 QString recipientId, QString recipientLabel,
                                                 OnSent onSent = {});
    // Instagram: as fbDm plus "igAccountId" (left out when empty).
    [[nodiscard]] static LiteralSendBinding igDm(QString conversationId, QString pageId,
                                                 QString igAccountId, QString recipientId,
                                                 QString recipientLabel, OnSent onSent = {});
    // WhatsApp: target "contactPhone".
    [[nodiscard]] static LiteralSendBinding whatsappDm(QString contactPhone, QString recipientLabel,
                                                       OnSent onSent = {});
};
