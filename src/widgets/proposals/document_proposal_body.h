#pragma once

#include "models/document_proposal_payload_v1.h"
#include "widgets/chat/payload_kind_functions.h"

// The kind as the chat's registry serves it, from its description. The body of a document proposal:
// one DocumentProposalCard for the first proposal of the payload (a list's later elements are
// ignored). Keeps the card state in `controller` across renders while the proposal is the same, so
// the choices survive a redraw. A payload that cannot be read shows a first-person sentence instead
// and sets controller.unreadable.
[[nodiscard]] DescribedPayloadKind documentProposalKind();
