#include "models/broadcast_batch_approval_payload_v1.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

std::optional<BroadcastBatchApprovalPayloadV1>
BroadcastBatchApprovalPayloadV1::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    auto sagaId = optionalText(json, "sagaId");
    auto title = optionalText(json, "title");
    const auto totalPosts = JsonRead::truncatedNumber(json, "totalPosts");
    auto reviewState = optionalText(json, "reviewState");
    if (!sagaId || !title || !totalPosts || !reviewState) {
        return std::nullopt;
    }
    Fields fields{
        .sagaId = std::move(*sagaId),
        .title = std::move(*title),
        .totalPosts = *totalPosts,
        .reviewState = std::move(*reviewState),
    };
    JsonRead::forEachObject(json, "channelSummary", [&](const Json& element) {
        if (auto channel = BroadcastChannelSummary::fromJson(element)) {
            fields.channelSummary.append(std::move(*channel));
        }
    });
    fields.flaggedCount = JsonRead::truncatedNumber(json, "flaggedCount").value_or(0);
    if (const auto* preview = lenientObject(json, "singleItemPreview")) {
        readNested("singleItemPreview", [&] {
            fields.singleItemPreview = BroadcastSingleItemPreview::fromJson(*preview);
        });
    }
    return BroadcastBatchApprovalPayloadV1(std::move(fields));
}
