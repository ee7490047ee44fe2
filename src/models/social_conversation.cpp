#include "models/social_conversation.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

SocialConversation SocialConversation::fromJson(const nlohmann::ordered_json& json,
                                                const QString& pageId, const QString& platform,
                                                const std::optional<QString>& sourceIgAccountId)
{
    JsonRead::requireObject(json);
    SocialConversation conversation;
    conversation.id = JsonRead::strictText(json, "id");
    conversation.snippet = JsonRead::optionalText(json, "snippet");
    conversation.updatedTime = JsonRead::optionalText(json, "updated_time");
    conversation.unreadCount = JsonRead::strictInt(json, "unread_count");
    (void)JsonRead::strictInt(json, "message_count");
    if (const nlohmann::ordered_json* participants = JsonRead::strictObject(json, "participants")) {
        JsonRead::readNested("participants", [&] {
            conversation.participants =
                JsonRead::objectList<SocialParticipant>(*participants, "data");
        });
    }
    conversation.pageId = pageId;
    conversation.platform = platform;
    conversation.sourceIgAccountId = sourceIgAccountId;
    return conversation;
}

const SocialParticipant* SocialConversation::counterpart() const
{
    if (participants.isEmpty()) {
        return nullptr;
    }
    if (participants.size() >= 2) {
        for (const SocialParticipant& participant : participants) {
            const bool own = participant.id == pageId ||
                             (sourceIgAccountId && participant.id == *sourceIgAccountId);
            if (!own) {
                return &participant;
            }
        }
    }
    return &participants.first();
}

std::optional<QString> SocialConversation::recipientId() const
{
    const SocialParticipant* other = counterpart();
    return other ? std::optional<QString>(other->id) : std::nullopt;
}

QString SocialConversation::displayName() const
{
    const SocialParticipant* other = counterpart();
    return other ? other->name : QStringLiteral("Unknown");
}
