#include "models/manifest_cadence.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

ManifestCadence ManifestCadence::fromJson(const nlohmann::ordered_json& json)
{
    auto requested = JsonRead::strictText(json, "requested");
    return ManifestCadence(std::move(requested),
                           JsonRead::truncatedNumber(json, "clampedMinutes").value_or(0));
}
