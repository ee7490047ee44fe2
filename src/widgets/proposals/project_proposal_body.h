#pragma once

#include "models/chat_resume_event.h"
#include "models/message.h"
#include "models/project_proposal_payload_v1.h"

#include <QString>

#include <memory>
#include <vector>

class QWidget;
struct HitlPayloadController;

// The proposals of the metadata "payload": every map of a list, or the one map, that reads as a
// project proposal, in order; the others are skipped.
[[nodiscard]] std::vector<ProjectProposalPayloadV1> readProjectProposals(const Message& message);

// A batch row's line under the title: none for an absent or empty brief, the brief whole up to
// 80 characters, else its first 77 followed by "...".
[[nodiscard]] std::optional<QString> projectBatchSubtitle(const std::optional<QString>& brief);

// The body of "project-proposal-v1": one ProposalItemCard for a single project, a keep-or-drop
// table for two or more, or a first-person sentence (and controller.unreadable) when no
// project can be read. The card keeps its state across renders while the project is the same;
// the table keeps its record (and so its keep flags) for the card's whole life.
QWidget* renderProjectProposalBody(QWidget* context, const Message& message,
                                   HitlPayloadController& controller);

// "confirm-proposal-v1" with each project's spec (the card's name when its card is shown); for
// a batch every spec as proposed with the dropped rows, or "cancel-proposal-v1" when every row
// is dropped; without a record the proposal id only.
std::shared_ptr<const ChatResumeEvent>
composeProjectProposalConfirmEvent(QWidget* context, const Message& message,
                                   HitlPayloadController& controller);
