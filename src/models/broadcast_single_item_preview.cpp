#include "models/broadcast_single_item_preview.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<BroadcastSingleItemPreview>
BroadcastSingleItemPreview::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto platform = optionalText(json, "platform");
    auto text = optionalText(json, "text");
    if (!platform || !text) {
        return std::nullopt;
    }
    Fields fields{
        .platform = std::move(*platform),
        .text = std::move(*text),
        .targetLabel = optionalText(json, "targetLabel"),
    };
    JsonRead::forEachObject(json, "media", [&](const Json& element) {
        if (auto media = BroadcastSingleItemMedia::fromJson(element)) {
            fields.media.append(std::move(*media));
        }
    });
    return BroadcastSingleItemPreview(std::move(fields));
}
