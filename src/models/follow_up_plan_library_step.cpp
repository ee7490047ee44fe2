#include "models/follow_up_plan_library_step.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

FollowUpPlanLibraryStep FollowUpPlanLibraryStep::fromJson(const nlohmann::ordered_json& json)
{
    using JsonRead::truncatedNumber;
    JsonRead::requireObject(json);
    return FollowUpPlanLibraryStep({
        .order = truncatedNumber(json, "order").value_or(0),
        .offsetMinutes = truncatedNumber(json, "offsetMinutes").value_or(0),
        .brief = JsonRead::anyAsText(json, "brief"),
    });
}
