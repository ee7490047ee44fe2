#pragma once

#include "models/chat_payload_kind.h"
#include "widgets/chat/payload_kind_functions.h"

#include <nlohmann/json.hpp>

#include <optional>

// The plain body of a kind until its own card is in: the proposed items' titles, read-only,
// and for a batch kind with two or more items the keep-or-drop table (kept across the card's
// redraws through the kind's batch record). Approve confirms the items as proposed (minus the
// dropped rows of a batch); a prerequisite kind confirms its prerequisite as it is.
class GenericProposalBody final {
public:
    GenericProposalBody() = delete;

    [[nodiscard]] static PayloadRenderFn renderFor(ChatPayloadKind kind);
    [[nodiscard]] static PayloadComposeFn confirmFor(ChatPayloadKind kind);

    // The kinds whose batches are kept or dropped row by row: input streams, subjects,
    // routines, sequences and projects.
    [[nodiscard]] static bool isBatchKind(ChatPayloadKind kind);
    // The batch table's heading of a batch kind.
    [[nodiscard]] static QString batchHeading(ChatPayloadKind kind);
    // The item's title: the first non-blank text among "name", "title" and "headline" of its
    // "spec" map (or of the item itself when it has none), trimmed.
    [[nodiscard]] static std::optional<QString> itemTitle(const nlohmann::ordered_json& item);

    // The body drawn for `kind`; see renderFor.
    [[nodiscard]] static QWidget* render(ChatPayloadKind kind, QWidget* context,
                                         const Message& message, HitlPayloadController& controller);
};
