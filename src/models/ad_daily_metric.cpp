#include "models/ad_daily_metric.h"

#include "models/tolerant_number.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

AdDailyMetric AdDailyMetric::fromJson(const nlohmann::ordered_json& json, const QString& platform)
{
    return {JsonRead::lenientText(json, "date").value_or(QString()), platform,
            TolerantNumber::whole(json, "impressions").value_or(0),
            TolerantNumber::whole(json, "clicks").value_or(0),
            TolerantNumber::real(json, "spend").value_or(0)};
}
