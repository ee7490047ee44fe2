#pragma once

#include "models/chat_resume_event.h"
#include "models/document_proposal_payload_v1.h"
#include "models/message.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

class QWidget;
struct HitlPayloadController;

// The body of a document proposal: one DocumentProposalCard for the first proposal of the
// payload (a list's later elements are ignored). Keeps the card state in `controller` across
// renders while the proposal is the same, so the choices survive a redraw. A payload that
// cannot be read shows a first-person sentence instead and sets controller.unreadable.
QWidget* renderDocumentProposalBody(QWidget* context, const Message& message,
                                    HitlPayloadController& controller);

// "confirm-proposal-v1" with the proposal as the user left it (as read when its card is not
// shown); without a document record in the controller the event carries the proposal id only.
std::shared_ptr<const ChatResumeEvent>
composeDocumentProposalConfirmEvent(QWidget* context, const Message& message,
                                    HitlPayloadController& controller);

// The payload item with a saved draft entry (a document as the confirm event sends it) laid
// over its fields; the item as it is when the entry is of another proposal or the result
// cannot be read.
[[nodiscard]] nlohmann::ordered_json
restoreDocumentProposalEdits(const nlohmann::ordered_json& item,
                             const nlohmann::ordered_json& saved);
