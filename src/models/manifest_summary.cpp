#include "models/manifest_summary.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

ManifestSummary ManifestSummary::fromJson(const nlohmann::ordered_json& json)
{
    const qint64 totalStreams = JsonRead::truncatedNumber(json, "totalStreams").value_or(0);
    SufficiencyHistogram histogram;
    if (const auto* value = JsonRead::strictObject(json, "sufficiencyHistogram")) {
        JsonRead::readNested("sufficiencyHistogram",
                             [&] { histogram = SufficiencyHistogram::fromJson(*value); });
    }
    return ManifestSummary(totalStreams, histogram);
}
