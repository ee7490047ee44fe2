#pragma once

#include "models/broadcast_batch_approval_payload_v1.h"
#include "models/message.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

// How the bodies of the approval cards read an interrupt message's metadata "payload". Pure.

// The id every event for an interrupt carries: the message's interrupt id, else its id.
[[nodiscard]] QString payloadProposalId(const Message& message);
// The items of the metadata "payload": a list as it is, one object as a list of one, anything
// else as none. Elements are returned as they are (a kind skips those it cannot read).
[[nodiscard]] std::vector<nlohmann::ordered_json> payloadItems(const Message& message);
// The one proposal of a payload that carries one: the payload map itself, or the first element
// of a non-empty list when it is a map (later elements are ignored); null otherwise. Points into
// `message`'s metadata.
[[nodiscard]] const nlohmann::ordered_json* firstPayloadMap(const Message& message);

// `item` with each key of `saved` set to its value there (both maps; anything else gives
// `item` unchanged).
[[nodiscard]] nlohmann::ordered_json withSavedFields(nlohmann::ordered_json item,
                                                     const nlohmann::ordered_json& saved);

// The broadcast batch of the metadata "payload": a map read as the record, or the first entry of
// a non-empty list when that is a map; nothing otherwise or when the record cannot be read.
[[nodiscard]] std::optional<BroadcastBatchApprovalPayloadV1>
broadcastBatchApprovalPayload(const Message& message);
