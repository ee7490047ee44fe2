#include "models/ad_rejection.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

AdRejection AdRejection::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return {strictText(json, "platformReason"), strictText(json, "plainEnglish"),
            optionalText(json, "suggestedAction")};
}
