#pragma once

#include "widgets/chat/payload_kind_functions.h"

// The kind as the chat's registry serves it, from its description. The body of a video proposal:
// one VideoProposalCard for one video, a VideoPartsProposalCard for several. Keeps the card states
// in `controller` across renders while the videos keep their proposal ids in the same order, so
// edits survive a redraw. A payload with no readable video shows a first-person sentence instead
// and sets controller.unreadable.
[[nodiscard]] DescribedPayloadKind videoProposalKind();
