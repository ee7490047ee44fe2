#pragma once

#include "models/message.h"
#include "widgets/chat/payload_kind_functions.h"

#include <QString>

#include <optional>

// The batch a broadcast answer names: "sagaId" of the metadata "payload" when that is a map, or
// of its first entry when it is a non-empty list whose first entry is a map; none otherwise.
[[nodiscard]] std::optional<QString> extractBroadcastSagaId(const Message& message);

// The kind as the chat's registry serves it, from its description. The body of a broadcast
// batch: a BroadcastBatchApprovalCardBody, or, when the payload cannot be read, a first-person
// sentence (and controller.unreadable); it keeps nothing in the controller. Its confirm event is
// "release-broadcast-v1" for the batch (its saga id, or the empty text), scope "remainder"; its
// cancel event "cancel-broadcast-v1" by the same saga id rule.
[[nodiscard]] DescribedPayloadKind broadcastBatchApprovalKind();
