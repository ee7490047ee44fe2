#include "models/project_member_counts.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

ProjectMemberCounts ProjectMemberCounts::fromJson(const nlohmann::ordered_json& json)
{
    using JsonRead::truncatedNumber;
    JsonRead::requireObject(json);
    return ProjectMemberCounts({
        .note = truncatedNumber(json, "note").value_or(0),
        .routine = truncatedNumber(json, "routine").value_or(0),
        .sequence = truncatedNumber(json, "sequence").value_or(0),
        .subject = truncatedNumber(json, "subject").value_or(0),
        .task = truncatedNumber(json, "task").value_or(0),
    });
}
