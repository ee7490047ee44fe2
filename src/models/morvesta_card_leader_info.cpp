#include "models/morvesta_card_leader_info.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

MorvestaCardLeaderInfo MorvestaCardLeaderInfo::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    (void)strictText(json, "id");
    return MorvestaCardLeaderInfo({
        .name = strictText(json, "name"),
        .avatarUrl = optionalText(json, find(json, "avatarUrl") ? "avatarUrl" : "avatar"),
        .introduction = optionalText(json, "introduction"),
    });
}
