#include "models/sequence_step.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

SequenceStep SequenceStep::fromJson(const nlohmann::ordered_json& json)
{
    using JsonRead::truncatedNumber;
    JsonRead::requireObject(json);
    (void)JsonRead::optionalText(json, "channel");
    return SequenceStep({
        .order = truncatedNumber(json, "order").value_or(0),
        .offsetMinutes = truncatedNumber(json, "offsetMinutes").value_or(0),
        .brief = JsonRead::optionalText(json, "brief"),
    });
}
