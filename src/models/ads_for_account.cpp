#include "models/ads_for_account.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

AdsForAccount AdsForAccount::fromJson(const nlohmann::ordered_json& json, const QString& platform)
{
    AdsForAccount result;
    result.displayName = JsonRead::lenientText(json, "displayName");
    JsonRead::forEachObject(json, "ads", [&](const nlohmann::ordered_json& ad) {
        result.ads.append(Ad::fromJson(ad, platform));
    });
    result.error = JsonRead::lenientText(json, "error");
    return result;
}
