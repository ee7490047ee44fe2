#include "models/social_conversations_response.h"

#include "models/social_paging.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

SocialConversationsResponse
SocialConversationsResponse::fromJson(const nlohmann::ordered_json& json, const QString& pageId,
                                      const QString& platform,
                                      const std::optional<QString>& sourceIgAccountId)
{
    JsonRead::requireObject(json);
    SocialConversationsResponse response;
    JsonRead::readObjectList(json, "data", [&](const nlohmann::ordered_json& element) {
        response.data.append(
            SocialConversation::fromJson(element, pageId, platform, sourceIgAccountId));
    });
    (void)socialNextCursor(json);
    return response;
}
