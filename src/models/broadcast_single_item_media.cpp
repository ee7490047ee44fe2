#include "models/broadcast_single_item_media.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<BroadcastSingleItemMedia>
BroadcastSingleItemMedia::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto type = optionalText(json, "type");
    if (!type) {
        return std::nullopt;
    }
    return BroadcastSingleItemMedia({
        .type = std::move(*type),
        .name = optionalText(json, "name"),
        .url = optionalText(json, "url"),
        .thumbnailUrl = optionalText(json, "thumbnailUrl"),
    });
}
