#include "models/thinking_step.h"

#include "models/metadata_reading.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

ThinkingStep ThinkingStep::fromJson(const nlohmann::ordered_json& json)
{
    using JsonRead::lenientText;
    return ThinkingStep({
        .message = lenientText(json, "message").value_or(QString()),
        .toolName = lenientText(json, "toolName"),
        .icon = lenientText(json, "icon"),
        .toolCallId = lenientText(json, "toolCallId"),
        .argsDigest = lenientText(json, "argsDigest"),
        .resultDigest = lenientText(json, "resultDigest"),
        .durationMs = MetadataReading::roundedNumber(json, "durationMs"),
        .status = lenientText(json, "status"),
        .progressSources = MetadataReading::objectElements(json, "progressSources"),
    });
}
