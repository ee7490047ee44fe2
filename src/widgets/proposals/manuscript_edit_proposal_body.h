#pragma once

#include "models/manuscript_edit_proposal_payload_v1.h"
#include "models/message.h"
#include "widgets/chat/payload_kind_functions.h"

#include <optional>

// The proposal of the metadata "payload": the object, or the first entry of a non-empty list
// when that is an object (later entries are not read); none when it cannot be read.
[[nodiscard]] std::optional<ManuscriptEditProposalPayloadV1>
readManuscriptEditProposal(const Message& message);

// The kind as the chat's registry serves it, from its description. The body of
// "manuscript-edit-proposal-v1": a ManuscriptEditProposalCard, or a first-person sentence (and
// controller.unreadable) when the proposal cannot be read; it keeps nothing in the controller.
// Its confirm event is "confirm-proposal-v1" with the message's proposal id only: the proposal is
// taken as a whole.
[[nodiscard]] DescribedPayloadKind manuscriptEditProposalKind();
