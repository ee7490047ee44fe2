#include "models/ads_account_daily_result.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

AdsAccountDailyResult AdsAccountDailyResult::fromJson(const nlohmann::ordered_json& json,
                                                      const QString& platform)
{
    using namespace JsonRead;
    requireObject(json);
    AdsAccountDailyResult result;
    result.adAccountId = strictText(json, "adAccountId");
    result.displayName = optionalText(json, "displayName");
    readObjectList(json, "daily", [&](const nlohmann::ordered_json& day) {
        result.daily.append(AdDailyMetric::fromJson(day, platform));
    });
    result.error = optionalText(json, "error");
    return result;
}
