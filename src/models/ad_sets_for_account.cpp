#include "models/ad_sets_for_account.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

AdSetsForAccount AdSetsForAccount::fromJson(const nlohmann::ordered_json& json,
                                            const QString& platform)
{
    AdSetsForAccount result;
    result.displayName = JsonRead::lenientText(json, "displayName");
    JsonRead::forEachObject(json, "adSets", [&](const nlohmann::ordered_json& set) {
        result.adSets.append(AdSet::fromJson(set, platform));
    });
    result.error = JsonRead::lenientText(json, "error");
    return result;
}
