#pragma once

#include "models/presentation_edit_proposal_payload_v1.h"
#include "widgets/chat/payload_kind_functions.h"

#include <optional>

// A typed slide position: 1 and up give that number minus 1; blank, 0 and anything that is not a
// whole number give none.
[[nodiscard]] std::optional<qint64> parsePresentationEditPosition(const QString& text);

// The kind as the chat's registry serves it, from its description. The body of a proposed deck
// edit: one PresentationEditProposalCard for the first change of the payload. Keeps the card
// state in `controller` across renders while the proposal index id is the same, so a typed
// position survives a redraw. A payload that cannot be read shows a first-person sentence
// instead and sets controller.unreadable.
[[nodiscard]] DescribedPayloadKind presentationEditProposalKind();
