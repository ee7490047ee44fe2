#include "models/bound_decision_summary.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

BoundDecisionSummary BoundDecisionSummary::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return BoundDecisionSummary({
        .id = strictText(json, "id"),
        .summary = strictText(json, "summary"),
        .scope = strictText(json, "scope"),
    });
}
