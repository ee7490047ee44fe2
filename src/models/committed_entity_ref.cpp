#include "models/committed_entity_ref.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<CommittedEntityRef> CommittedEntityRef::fromJson(const nlohmann::ordered_json& json)
{
    auto id = JsonRead::optionalText(json, "id");
    auto name = JsonRead::optionalText(json, "name");
    if (!id || !name) {
        return std::nullopt;
    }
    return CommittedEntityRef(std::move(*id), std::move(*name));
}
