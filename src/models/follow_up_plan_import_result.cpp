#include "models/follow_up_plan_import_result.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

FollowUpPlanImportResult FollowUpPlanImportResult::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    (void)JsonRead::anyAsText(json, "sequenceId");
    (void)JsonRead::trueOnlyFlag(json, "created");
    return {};
}
