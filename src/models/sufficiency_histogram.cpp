#include "models/sufficiency_histogram.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

SufficiencyHistogram SufficiencyHistogram::fromJson(const nlohmann::ordered_json& json)
{
    using JsonRead::truncatedNumber;
    return SufficiencyHistogram({
        .sufficient = truncatedNumber(json, "sufficient").value_or(0),
        .marginal = truncatedNumber(json, "marginal").value_or(0),
        .insufficient = truncatedNumber(json, "insufficient").value_or(0),
        .unknown = truncatedNumber(json, "unknown").value_or(0),
    });
}
