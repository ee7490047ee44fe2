#include "models/oauth_attach_assets_result.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

OAuthAttachAssetsResult OAuthAttachAssetsResult::fromJson(const nlohmann::ordered_json& json)
{
    using JsonRead::truncatedNumber;
    JsonRead::requireObject(json);
    return OAuthAttachAssetsResult({
        .attached = truncatedNumber(json, "attached").value_or(0),
        .attachedWithoutToken = truncatedNumber(json, "attachedWithoutToken").value_or(0),
        .provider = JsonRead::optionalText(json, "provider"),
        .total = truncatedNumber(json, "total"),
        .message = JsonRead::optionalText(json, "message"),
    });
}
