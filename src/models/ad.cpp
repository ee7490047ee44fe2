#include "models/ad.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

Ad Ad::fromJson(const nlohmann::ordered_json& json, const QString& platform)
{
    using namespace JsonRead;
    Ad ad;
    ad.id = lenientText(json, "id").value_or(QString());
    ad.name = lenientText(json, "name").value_or(QString());
    ad.platform = platform;
    ad.status = campaignStatusFromWire(lenientText(json, "status"));
    if (const auto* metrics = lenientObject(json, "metrics")) {
        ad.metrics = AdMetrics::fromJson(*metrics);
    }
    if (nestsWithin(json)) {
        ad.raw = std::make_shared<const nlohmann::ordered_json>(json);
    }
    return ad;
}
