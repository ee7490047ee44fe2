#pragma once

#include "models/chat_resume_event.h"
#include "models/message.h"
#include "models/sequence_proposal_payload_v1.h"
#include "widgets/proposals/batch_proposal_row.h"

#include <QString>

#include <memory>
#include <vector>

class QWidget;
struct HitlPayloadController;

// The row of one follow-up plan in the batch table: its name over its number of steps ("1
// step", "3 steps"), or over its description when it has no steps.
[[nodiscard]] BatchProposalRow sequenceBatchRow(const SequenceProposalSpecV1& spec);

// The body of a sequence proposal: one editable ProposalItemCard for a single plan, a
// keep-or-drop table for two or more. Entries that do not read as proposals are skipped. Keeps
// the card state (or the table's flags) in `controller` across renders. A payload with no
// readable proposal shows a first-person sentence instead and sets controller.unreadable.
QWidget* renderSequenceProposalBody(QWidget* context, const Message& message,
                                    HitlPayloadController& controller);

// Approve: the single plan with the name the user left (as proposed when its card is not
// shown); a batch as proposed with the dropped rows, or
// "cancel-proposal-v1" when every row is dropped; the proposal id alone without a sequence
// record in the controller.
std::shared_ptr<const ChatResumeEvent>
composeSequenceProposalConfirmEvent(QWidget* context, const Message& message,
                                    HitlPayloadController& controller);
