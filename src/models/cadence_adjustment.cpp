#include "models/cadence_adjustment.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

CadenceAdjustment CadenceAdjustment::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    (void)JsonRead::truncatedNumber(json, "requested");
    (void)JsonRead::truncatedNumber(json, "applied");
    (void)optionalText(json, "reason");
    return CadenceAdjustment(strictText(json, "message"));
}
