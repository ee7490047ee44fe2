#include "models/social_participant.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

SocialParticipant SocialParticipant::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    SocialParticipant participant;
    participant.id = JsonRead::strictText(json, "id");
    const std::optional<QString> name = JsonRead::optionalText(json, "name");
    const std::optional<QString> username = JsonRead::optionalText(json, "username");
    participant.name = name.value_or(username.value_or(QStringLiteral("Unknown")));
    (void)JsonRead::optionalText(json, "email");
    return participant;
}
