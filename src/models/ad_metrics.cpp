#include "models/ad_metrics.h"

#include "models/tolerant_number.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

AdMetrics AdMetrics::fromJson(const nlohmann::ordered_json& json)
{
    using namespace TolerantNumber;
    AdMetrics metrics;
    metrics.impressions = whole(json, "impressions").value_or(0);
    metrics.clicks = whole(json, "clicks").value_or(0);
    metrics.spend = real(json, "spend").value_or(0);
    metrics.ctr = real(json, "ctr").value_or(0);
    metrics.cpc = real(json, "cpc").value_or(0);
    metrics.cpm = real(json, "cpm").value_or(0);
    metrics.reach = whole(json, "reach");
    metrics.conversions = whole(json, "conversions");
    metrics.frequency = real(json, "frequency");
    metrics.videoViews = whole(json, "videoViews");
    metrics.currency = JsonRead::lenientText(json, "currency");
    return metrics;
}

nlohmann::ordered_json AdMetrics::toJson() const
{
    nlohmann::ordered_json json = {{"impressions", impressions},
                                   {"clicks", clicks},
                                   {"spend", spend},
                                   {"ctr", ctr},
                                   {"cpc", cpc},
                                   {"cpm", cpm}};
    if (reach) {
        json["reach"] = *reach;
    }
    if (conversions) {
        json["conversions"] = *conversions;
    }
    if (frequency) {
        json["frequency"] = *frequency;
    }
    if (videoViews) {
        json["videoViews"] = *videoViews;
    }
    if (currency) {
        json["currency"] = JsonWrite::text(*currency);
    }
    return json;
}
