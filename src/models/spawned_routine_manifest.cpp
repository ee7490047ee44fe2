#include "models/spawned_routine_manifest.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<SpawnedRoutineManifest>
SpawnedRoutineManifest::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto routineType = optionalText(json, "routineType");
    auto description = optionalText(json, "description");
    auto cadence = optionalText(json, "cadence");
    if (!routineType || !description || !cadence) {
        return std::nullopt;
    }
    return SpawnedRoutineManifest(std::move(*routineType), std::move(*description),
                                  std::move(*cadence));
}
