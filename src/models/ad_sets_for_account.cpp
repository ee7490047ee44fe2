#include "models/ad_sets_for_account.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

AdSetsForAccount AdSetsForAccount::fromJson(const nlohmann::ordered_json& json,
                                            const QString& platform)
{
    using namespace JsonRead;
    requireObject(json);
    AdSetsForAccount result;
    result.adAccountId = optionalText(json, "adAccountId");
    result.displayName = optionalText(json, "displayName");
    forEachObject(json, "adSets", [&](const nlohmann::ordered_json& set) {
        result.adSets.append(AdSet::fromJson(set, platform));
    });
    result.error = optionalText(json, "error");
    result.hasMore = optionalFlag(json, "hasMore");
    return result;
}
