#pragma once

#include "models/chat_resume_event.h"
#include "models/message.h"
#include "models/routine_proposal_payload_v1.h"
#include "widgets/proposals/batch_proposal_row.h"

#include <QString>

#include <memory>
#include <vector>

class QWidget;
struct HitlPayloadController;

// The row of one check-in in the batch table: its name, or "Adjusting: " and the routine it
// changes; the "Adjustment" tag; the schedule label, or what an adjustment changes.
[[nodiscard]] BatchProposalRow routineBatchRow(const RoutineProposalPayloadV1& proposal);
// "Dates I'll keep an eye on" when every check-in runs on 1 January at midnight (yearly
// dates), else "Check-ins I'd schedule".
[[nodiscard]] QString routineBatchHeading(const std::vector<RoutineProposalSpecV1>& specs);

// The body of a routine proposal: one editable ProposalItemCard for a single check-in, a
// keep-or-drop table for two or more. Entries that do not read as proposals are skipped. Keeps
// the card state (or the table's flags) in `controller` across renders. A payload with no
// readable proposal shows a first-person sentence instead and sets controller.unreadable.
QWidget* renderRoutineProposalBody(QWidget* context, const Message& message,
                                   HitlPayloadController& controller);

// Approve: the single check-in as the user left it (as proposed when its card is not shown),
// each spec with exactly its six keys; a batch as proposed with the dropped rows, or
// "cancel-proposal-v1" when every row is dropped; the proposal id alone without a routine
// record in the controller.
std::shared_ptr<const ChatResumeEvent>
composeRoutineProposalConfirmEvent(QWidget* context, const Message& message,
                                   HitlPayloadController& controller);
