#include "models/strategy_draft_resolution_payload.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

StrategyDraftResolutionPayload
StrategyDraftResolutionPayload::fromJson(const nlohmann::ordered_json& json)
{
    return StrategyDraftResolutionPayload(JsonRead::optionalText(json, "refinementNote"));
}
