#include "models/social_messages_response.h"

#include "models/social_paging.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

SocialMessagesResponse SocialMessagesResponse::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    SocialMessagesResponse response;
    response.data = JsonRead::objectList<SocialDMMessage>(json, "data");
    (void)socialNextCursor(json);
    return response;
}
