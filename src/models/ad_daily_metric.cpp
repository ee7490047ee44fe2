#include "models/ad_daily_metric.h"

#include "models/lenient_number.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

AdDailyMetric AdDailyMetric::fromJson(const nlohmann::ordered_json& json, const QString& platform)
{
    using JsonRead::find;
    JsonRead::requireObject(json);
    return {JsonRead::strictText(json, "date"), platform,
            LenientNumber::whole(find(json, "impressions")).value_or(0),
            LenientNumber::whole(find(json, "clicks")).value_or(0),
            LenientNumber::real(find(json, "spend")).value_or(0)};
}
