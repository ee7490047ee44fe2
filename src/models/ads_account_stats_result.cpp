#include "models/ads_account_stats_result.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

AdsAccountStatsResult AdsAccountStatsResult::fromJson(const nlohmann::ordered_json& json,
                                                      const QString& platform)
{
    using namespace JsonRead;
    requireObject(json);
    AdsAccountStatsResult result;
    result.adAccountId = strictText(json, "adAccountId");
    result.displayName = optionalText(json, "displayName");
    result.platform = strictText(json, "platform", platform);
    if (const auto* totals = strictObject(json, "totalStats")) {
        readNested("totalStats", [&] { result.totalStats = AdMetrics::fromJson(*totals); });
    }
    readObjectList(json, "campaigns", [&](const nlohmann::ordered_json& campaign) {
        result.campaigns.append(AdCampaignMetrics::fromJson(campaign, result.platform));
    });
    result.error = optionalText(json, "error");
    result.accountLocked = optionalFlag(json, "accountLocked");
    result.accountLockReason = optionalText(json, "accountLockReason");
    return result;
}
