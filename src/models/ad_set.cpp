#include "models/ad_set.h"

#include "models/lenient_number.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

AdSet AdSet::fromJson(const nlohmann::ordered_json& json, const QString& platform)
{
    using namespace JsonRead;
    requireObject(json);
    AdSet set;
    set.id = strictText(json, "id");
    set.campaignId = optionalText(json, "campaignId");
    set.platform = strictText(json, "platform", platform);
    set.name = strictText(json, "name");
    set.status = parseCampaignStatus(optionalText(json, "status"));
    set.dailyBudget = LenientNumber::real(find(json, "dailyBudget"));
    set.lifetimeBudget = LenientNumber::real(find(json, "lifetimeBudget"));
    set.bidStrategy = optionalText(json, "bidStrategy");
    set.bidAmount = LenientNumber::real(find(json, "bidAmount"));
    set.optimizationGoal = optionalText(json, "optimizationGoal");
    set.billingEvent = optionalText(json, "billingEvent");
    set.startTime = optionalText(json, "startTime");
    set.endTime = optionalText(json, "endTime");
    set.createdAt = optionalText(json, "createdAt");
    set.updatedAt = optionalText(json, "updatedAt");
    set.targeting = JsonObject::copyOf(json, "targeting");
    if (const auto* metrics = lenientObject(json, "metrics")) {
        readNested("metrics", [&] { set.metrics = AdMetrics::fromJson(*metrics); });
    }
    if (const auto* rejection = lenientObject(json, "rejection")) {
        readNested("rejection", [&] { set.rejection = AdRejection::fromJson(*rejection); });
    }
    return set;
}
