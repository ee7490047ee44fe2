#include "models/ad_metrics.h"

#include "models/lenient_number.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

qint64 adMetricsWhole(const Json& json, const char* key)
{
    return LenientNumber::whole(JsonRead::find(json, key)).value_or(0);
}

double adMetricsReal(const Json& json, const char* key)
{
    return LenientNumber::real(JsonRead::find(json, key)).value_or(0);
}

std::optional<qint64> adMetricsOptionalWhole(const Json& json, const char* key)
{
    if (!JsonRead::find(json, key)) {
        return std::nullopt;
    }
    return adMetricsWhole(json, key);
}

std::optional<double> adMetricsOptionalReal(const Json& json, const char* key)
{
    if (!JsonRead::find(json, key)) {
        return std::nullopt;
    }
    return adMetricsReal(json, key);
}

} // namespace

AdMetrics AdMetrics::fromJson(const Json& json)
{
    AdMetrics metrics;
    metrics.impressions = adMetricsWhole(json, "impressions");
    metrics.clicks = adMetricsWhole(json, "clicks");
    metrics.spend = adMetricsReal(json, "spend");
    metrics.ctr = adMetricsReal(json, "ctr");
    metrics.cpc = adMetricsReal(json, "cpc");
    metrics.cpm = adMetricsReal(json, "cpm");
    metrics.reach = adMetricsOptionalWhole(json, "reach");
    metrics.conversions = adMetricsOptionalWhole(json, "conversions");
    metrics.frequency = adMetricsOptionalReal(json, "frequency");
    metrics.videoViews = adMetricsOptionalWhole(json, "videoViews");
    metrics.currency = JsonRead::optionalText(json, "currency");
    return metrics;
}

Json AdMetrics::toJson() const
{
    Json json = {{"impressions", impressions},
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
