#include "models/question_card_resolution_payload.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

QuestionCardResolutionPayload
QuestionCardResolutionPayload::fromJson(const nlohmann::ordered_json& json)
{
    return QuestionCardResolutionPayload({
        .selectedValues = JsonRead::textElements(json, "selectedValues"),
        .freeText = JsonRead::optionalText(json, "freeText"),
        .confirmed = JsonRead::optionalFlag(json, "confirmed"),
    });
}
