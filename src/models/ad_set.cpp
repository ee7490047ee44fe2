#include "models/ad_set.h"

#include "models/tolerant_number.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

AdSet AdSet::fromJson(const nlohmann::ordered_json& json, const QString& platform)
{
    using namespace JsonRead;
    AdSet set;
    set.id = lenientText(json, "id").value_or(QString());
    set.name = lenientText(json, "name").value_or(QString());
    set.platform = platform;
    set.status = campaignStatusFromWire(lenientText(json, "status"));
    set.dailyBudget = TolerantNumber::real(json, "dailyBudget");
    set.lifetimeBudget = TolerantNumber::real(json, "lifetimeBudget");
    set.optimizationGoal = lenientText(json, "optimizationGoal");
    if (const auto* metrics = lenientObject(json, "metrics")) {
        set.metrics = AdMetrics::fromJson(*metrics);
    }
    set.rejection = lenientObjectCopy(json, "rejection");
    return set;
}
