#include "models/social_dm_message.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

SocialDMMessage SocialDMMessage::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    SocialDMMessage message;
    message.id = JsonRead::strictText(json, "id");
    message.message = JsonRead::optionalText(json, "message");
    message.createdTime = JsonRead::strictText(json, "created_time");
    message.from = JsonRead::object<SocialParticipant>(json, "from");
    message.unsupported = JsonRead::trueOnlyFlag(json, "unsupported");
    if (const nlohmann::ordered_json* to = JsonRead::strictObject(json, "to")) {
        JsonRead::readNested("to",
                             [&] { (void)JsonRead::objectList<SocialParticipant>(*to, "data"); });
    }
    return message;
}

Timestamp SocialDMMessage::createdAt() const
{
    return Timestamp::parseIso8601(createdTime).value_or(Timestamp::now());
}
