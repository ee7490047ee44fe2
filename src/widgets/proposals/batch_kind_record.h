#pragma once

#include "models/chat_payload_kind.h"
#include "models/chat_resume_event.h"
#include "models/message.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

class BatchProposalTableState;
struct HitlPayloadController;

// What a batch body keeps in its card's controller (by value in `kindState`): the kind, the
// state of its keep-or-drop table and the items as proposed, in row order. Kept unchanged
// across the card's redraws, so the table keeps its keep flags.
struct BatchKindRecord {
    ChatPayloadKind kind;
    std::shared_ptr<BatchProposalTableState> table;
    std::vector<nlohmann::ordered_json> items;
};

// The batch record of `kind` the controller holds, or null (empty, or another kind's record).
[[nodiscard]] const BatchKindRecord* batchKindRecord(const HitlPayloadController& controller,
                                                     ChatPayloadKind kind);
// The batch record of `kind` the controller holds, left unchanged; without one, a new record
// for `items` (every row kept) is stored first.
const BatchKindRecord& settleBatchKindRecord(HitlPayloadController& controller,
                                             ChatPayloadKind kind,
                                             std::vector<nlohmann::ordered_json> items);

// Approve of a batch kind. With a record of `kind` whose table is shown: "cancel-proposal-v1"
// when every row is dropped, else "confirm-proposal-v1" with every item as proposed and the
// dropped rows. Without one (never drawn, or another kind's record): a bare confirm.
[[nodiscard]] std::shared_ptr<const ChatResumeEvent>
composeBatchConfirmEvent(const Message& message, HitlPayloadController& controller,
                         ChatPayloadKind kind);
