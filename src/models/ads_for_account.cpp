#include "models/ads_for_account.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

AdsForAccount AdsForAccount::fromJson(const nlohmann::ordered_json& json, const QString& platform)
{
    using namespace JsonRead;
    requireObject(json);
    AdsForAccount result;
    result.adAccountId = optionalText(json, "adAccountId");
    result.displayName = optionalText(json, "displayName");
    forEachObject(json, "ads", [&](const nlohmann::ordered_json& ad) {
        result.ads.append(Ad::fromJson(ad, platform));
    });
    result.error = optionalText(json, "error");
    result.hasMore = optionalFlag(json, "hasMore");
    result.cursor = optionalText(json, "cursor");
    return result;
}
