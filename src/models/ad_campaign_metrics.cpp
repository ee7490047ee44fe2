#include "models/ad_campaign_metrics.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

AdCampaignMetrics AdCampaignMetrics::fromJson(const nlohmann::ordered_json& json,
                                              const QString& platform)
{
    using namespace JsonRead;
    AdCampaignMetrics campaign;
    campaign.id = lenientText(json, "id").value_or(QString());
    campaign.name = lenientText(json, "name").value_or(QString());
    campaign.platform = platform;
    if (const auto* metrics = lenientObject(json, "metrics")) {
        campaign.metrics = AdMetrics::fromJson(*metrics);
    }
    campaign.adAccountId = lenientText(json, "adAccountId");
    campaign.adAccountName = lenientText(json, "adAccountName");
    campaign.status = campaignStatusFromWire(lenientText(json, "status"));
    campaign.objective = lenientText(json, "objective");
    campaign.createdAt = lenientText(json, "createdAt");
    campaign.rejection = lenientObjectCopy(json, "rejection");
    campaign.accountLocked = lenientFlag(json, "accountLocked", false);
    campaign.accountLockReason = lenientText(json, "accountLockReason");
    return campaign;
}
