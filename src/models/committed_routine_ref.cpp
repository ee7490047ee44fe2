#include "models/committed_routine_ref.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<CommittedRoutineRef> CommittedRoutineRef::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto id = optionalText(json, "id");
    auto name = optionalText(json, "name");
    if (!id || !name) {
        return std::nullopt;
    }
    return CommittedRoutineRef(std::move(*id), std::move(*name), strictText(json, "cadenceLabel"));
}
