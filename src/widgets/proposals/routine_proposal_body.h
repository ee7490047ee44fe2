#pragma once

#include "models/routine_proposal_payload_v1.h"
#include "widgets/proposals/batch_proposal_row.h"
#include "widgets/chat/payload_kind_functions.h"

#include <QString>

#include <vector>

// The row of one check-in in the batch table: its name, or "Adjusting: " and the routine it
// changes; the "Adjustment" tag; the schedule label, or what an adjustment changes.
[[nodiscard]] BatchProposalRow routineBatchRow(const RoutineProposalPayloadV1& proposal);
// "Dates I'll keep an eye on" when every check-in runs on 1 January at midnight (yearly
// dates), else "Check-ins I'd schedule".
[[nodiscard]] QString routineBatchHeading(const std::vector<RoutineProposalSpecV1>& specs);

// The kind as the chat's registry serves it, from its description. The body of a routine proposal:
// one editable ProposalItemCard for a single check-in, a keep-or-drop table for two or more.
// Entries that do not read as proposals are skipped. Keeps the card state (or the table's flags) in
// `controller` across renders. A payload with no readable proposal shows a first-person sentence
// instead and sets controller.unreadable.
[[nodiscard]] DescribedPayloadKind routineProposalKind();
