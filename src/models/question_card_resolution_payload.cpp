#include "models/question_card_resolution_payload.h"

#include "utils/json_read.h"
#include "utils/json_read_payload.h"

#include <nlohmann/json.hpp>

QuestionCardResolutionPayload
QuestionCardResolutionPayload::fromJson(const nlohmann::ordered_json& json)
{
    return QuestionCardResolutionPayload({
        .selectedValues = PayloadRead::textElements(json, "selectedValues"),
        .freeText = JsonRead::optionalText(json, "freeText"),
        .confirmed = JsonRead::optionalFlag(json, "confirmed"),
    });
}
