#include "models/notification_category_catalog_entry.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

NotificationCategoryCatalogEntry
NotificationCategoryCatalogEntry::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return NotificationCategoryCatalogEntry({
        .key = strictText(json, "key"),
        .label = strictText(json, "label"),
        .description = strictText(json, "description"),
        .defaultChannels = object<CategoryPrefs>(json, "defaultChannels").value_or(CategoryPrefs()),
        .defaultMinRelevance = truncatedNumber(json, "defaultMinRelevance"),
        .userConfigurable = strictFlag(json, "userConfigurable", true),
        .alwaysFires = find(json, "alwaysFires") ? strictFlag(json, "alwaysFires")
                                                 : strictFlag(json, "breachesQuietHours"),
    });
}
