#pragma once

#include "models/presentation_proposal_payload_v1.h"
#include "widgets/chat/payload_kind_functions.h"

// The kind as the chat's registry serves it, from its description. The body of a presentation
// proposal: one PresentationProposalCard for the first proposal of the payload. Keeps the card
// state in `controller` across renders while the proposal index id is the same, so the chosen
// theme, watermark and shape survive a redraw. A payload that cannot be read shows a first-person
// sentence instead and sets controller.unreadable.
[[nodiscard]] DescribedPayloadKind presentationProposalKind();
