#pragma once

#include "models/chat_resume_event.h"
#include "models/manuscript_edit_proposal_payload_v1.h"
#include "models/message.h"

#include <memory>
#include <optional>

class QWidget;
struct HitlPayloadController;

// The proposal of the metadata "payload": the object, or the first entry of a non-empty list
// when that is an object (later entries are not read); none when it cannot be read.
[[nodiscard]] std::optional<ManuscriptEditProposalPayloadV1>
readManuscriptEditProposal(const Message& message);

// The body of "manuscript-edit-proposal-v1": a ManuscriptEditProposalCard, or a first-person
// sentence (and controller.unreadable) when the proposal cannot be read. Keeps nothing in the
// controller.
QWidget* renderManuscriptEditProposalBody(QWidget* context, const Message& message,
                                          HitlPayloadController& controller);

// "confirm-proposal-v1" with the message's proposal id only: the proposal is taken as a whole.
std::shared_ptr<const ChatResumeEvent>
composeManuscriptEditProposalConfirmEvent(QWidget* context, const Message& message,
                                          HitlPayloadController& controller);
