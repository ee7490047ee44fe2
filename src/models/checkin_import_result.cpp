#include "models/checkin_import_result.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

CheckinImportResult CheckinImportResult::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    (void)JsonRead::anyAsText(json, "routineId");
    (void)JsonRead::trueOnlyFlag(json, "created");
    return {};
}
