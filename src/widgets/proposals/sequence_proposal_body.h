#pragma once

#include "models/sequence_proposal_payload_v1.h"
#include "widgets/proposals/batch_proposal_row.h"
#include "widgets/chat/payload_kind_functions.h"

#include <QString>

#include <vector>

// The row of one follow-up plan in the batch table: its name over its number of steps ("1
// step", "3 steps"), or over its description when it has no steps.
[[nodiscard]] BatchProposalRow sequenceBatchRow(const SequenceProposalSpecV1& spec);

// The kind as the chat's registry serves it, from its description. The body of a sequence proposal:
// one editable ProposalItemCard for a single plan, a keep-or-drop table for two or more. Entries
// that do not read as proposals are skipped. Keeps the card state (or the table's flags) in
// `controller` across renders. A payload with no readable proposal shows a first-person sentence
// instead and sets controller.unreadable.
[[nodiscard]] DescribedPayloadKind sequenceProposalKind();
