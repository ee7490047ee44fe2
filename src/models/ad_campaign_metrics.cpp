#include "models/ad_campaign_metrics.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

AdCampaignMetrics AdCampaignMetrics::fromJson(const nlohmann::ordered_json& json,
                                              const QString& platform)
{
    using namespace JsonRead;
    requireObject(json);
    AdCampaignMetrics campaign;
    campaign.id = strictText(json, "id");
    campaign.name = strictText(json, "name");
    campaign.platform = platform;
    if (const auto* metrics = strictObject(json, "metrics")) {
        readNested("metrics", [&] { campaign.metrics = AdMetrics::fromJson(*metrics); });
    }
    campaign.adAccountId = optionalText(json, "adAccountId");
    campaign.adAccountName = optionalText(json, "adAccountName");
    campaign.status = parseCampaignStatus(optionalText(json, "status"));
    campaign.objective = optionalText(json, "objective");
    campaign.createdAt = optionalText(json, "createdAt");
    if (const auto* rejection = lenientObject(json, "rejection")) {
        readNested("rejection", [&] { campaign.rejection = AdRejection::fromJson(*rejection); });
    }
    campaign.accountLocked = optionalFlag(json, "accountLocked");
    campaign.accountLockReason = optionalText(json, "accountLockReason");
    return campaign;
}
