#include "models/ads_account_daily_result.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

AdsAccountDailyResult AdsAccountDailyResult::fromJson(const nlohmann::ordered_json& json,
                                                      const QString& platform)
{
    AdsAccountDailyResult result;
    JsonRead::forEachObject(json, "daily", [&](const nlohmann::ordered_json& day) {
        result.daily.append(AdDailyMetric::fromJson(day, platform));
    });
    result.error = JsonRead::lenientText(json, "error");
    return result;
}
