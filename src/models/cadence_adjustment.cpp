#include "models/cadence_adjustment.h"

#include "utils/json_read.h"
#include "utils/json_read_lenient.h"

#include <nlohmann/json.hpp>

CadenceAdjustment CadenceAdjustment::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    (void)JsonReadLenient::truncatedNumber(json, "requested");
    (void)JsonReadLenient::truncatedNumber(json, "applied");
    (void)optionalText(json, "reason");
    return CadenceAdjustment(strictText(json, "message"));
}
