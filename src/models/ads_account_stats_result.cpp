#include "models/ads_account_stats_result.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

AdsAccountStatsResult AdsAccountStatsResult::fromJson(const nlohmann::ordered_json& json,
                                                      const QString& platform)
{
    using namespace JsonRead;
    AdsAccountStatsResult result;
    result.adAccountId = lenientText(json, "adAccountId").value_or(QString());
    result.displayName = lenientText(json, "displayName");
    if (const auto* totals = lenientObject(json, "totalStats")) {
        result.totalStats = AdMetrics::fromJson(*totals);
    }
    const QString campaignPlatform = lenientText(json, "platform").value_or(platform);
    forEachObject(json, "campaigns", [&](const nlohmann::ordered_json& campaign) {
        result.campaigns.append(AdCampaignMetrics::fromJson(campaign, campaignPlatform));
    });
    result.error = lenientText(json, "error");
    result.accountLocked = lenientFlag(json, "accountLocked", false);
    result.accountLockReason = lenientText(json, "accountLockReason");
    return result;
}
