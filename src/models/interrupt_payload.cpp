#include "models/interrupt_payload.h"

#include <exception>

QString payloadProposalId(const Message& message)
{
    return message.interruptId().value_or(message.id());
}

std::vector<nlohmann::ordered_json> payloadItems(const Message& message)
{
    std::vector<nlohmann::ordered_json> items;
    if (!message.metadata()) {
        return items;
    }
    const nlohmann::ordered_json& metadata = message.metadata()->json();
    if (!metadata.is_object()) {
        return items;
    }
    const auto payload = metadata.find("payload");
    if (payload == metadata.end()) {
        return items;
    }
    if (payload->is_array()) {
        items.assign(payload->begin(), payload->end());
    } else if (payload->is_object()) {
        items.push_back(*payload);
    }
    return items;
}

const nlohmann::ordered_json* firstPayloadMap(const Message& message)
{
    if (!message.metadata()) {
        return nullptr;
    }
    const nlohmann::ordered_json* payload = message.metadata()->find("payload");
    if (!payload) {
        return nullptr;
    }
    if (payload->is_object()) {
        return payload;
    }
    if (payload->is_array() && !payload->empty() && payload->front().is_object()) {
        return &payload->front();
    }
    return nullptr;
}

nlohmann::ordered_json withSavedFields(nlohmann::ordered_json item,
                                       const nlohmann::ordered_json& saved)
{
    if (!item.is_object() || !saved.is_object()) {
        return item;
    }
    for (const auto& [key, value] : saved.items()) {
        item[key] = value;
    }
    return item;
}

std::optional<BroadcastBatchApprovalPayloadV1> broadcastBatchApprovalPayload(const Message& message)
{
    const nlohmann::ordered_json* record = firstPayloadMap(message);
    if (!record) {
        return std::nullopt;
    }
    try {
        return BroadcastBatchApprovalPayloadV1::fromJson(*record);
    } catch (const std::exception&) {
        // A field of the wrong type: the batch cannot be read.
        return std::nullopt;
    }
}
