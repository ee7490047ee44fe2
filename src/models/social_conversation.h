#pragma once

#include "models/social_participant.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One direct-message conversation of a connected page, Instagram account or WhatsApp number,
// tagged by the caller with whose inbox it came from.
struct SocialConversation {
    QString id;
    std::optional<QString> snippet;
    // As received.
    std::optional<QString> updatedTime;
    qint64 unreadCount = 0;
    QList<SocialParticipant> participants;
    QString pageId;
    QString platform;
    std::optional<QString> sourceIgAccountId;

    // Strict: a key of the wrong type, a "participants" that is not an object or a participant
    // that is not an object throws JsonReadError.
    [[nodiscard]] static SocialConversation
    fromJson(const nlohmann::ordered_json& json, const QString& pageId, const QString& platform,
             const std::optional<QString>& sourceIgAccountId = std::nullopt);

    // Whom a reply goes to: the id of the counterpart (the first participant that is neither
    // the page nor its Instagram account, else the first participant); absent with no
    // participants.
    [[nodiscard]] std::optional<QString> recipientId() const;
    // The counterpart's name; "Unknown" with no participants.
    [[nodiscard]] QString displayName() const;

private:
    [[nodiscard]] const SocialParticipant* counterpart() const;
};
