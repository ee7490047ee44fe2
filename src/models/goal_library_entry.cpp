#include "models/goal_library_entry.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

GoalLibraryEntry GoalLibraryEntry::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    const auto text = [&json](const char* key) {
        return JsonRead::anyAsText(json, key).value_or(QString());
    };
    return GoalLibraryEntry({
        .tag = text("tag"),
        .title = text("title"),
        .summary = text("summary"),
        .category = text("category"),
        .metricLabel = text("metricLabel"),
        .targetHint = text("targetHint"),
        .intent = text("intent"),
    });
}
