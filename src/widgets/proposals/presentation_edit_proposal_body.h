#pragma once

#include "models/chat_resume_event.h"
#include "models/message.h"
#include "models/presentation_edit_proposal_payload_v1.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

class QWidget;
struct HitlPayloadController;

// The body of a proposed deck edit: one PresentationEditProposalCard for the first change of
// the payload. Keeps the card state in `controller` across renders while the proposal index id
// is the same, so a typed position survives a redraw. A payload that cannot be read shows a
// first-person sentence instead and sets controller.unreadable.
// A typed slide position: 1 and up give that number minus 1; blank, 0 and anything that is not a
// whole number give none.
[[nodiscard]] std::optional<qint64> parsePresentationEditPosition(const QString& text);

QWidget* renderPresentationEditProposalBody(QWidget* context, const Message& message,
                                            HitlPayloadController& controller);

// "confirm-proposal-v1" with {"artifactId", "operation", "slideIndex", "toIndex"} of the change
// as the user left it (as read when its card is not shown); without a presentation edit record
// in the controller the event carries the proposal id only.
std::shared_ptr<const ChatResumeEvent>
composePresentationEditProposalConfirmEvent(QWidget* context, const Message& message,
                                            HitlPayloadController& controller);

// The payload item with a saved draft entry (the edit as the confirm event sends it: the deck,
// the operation and the two positions) laid over its fields. The item as it is when the entry
// is of another deck or operation or the result cannot be read.
[[nodiscard]] nlohmann::ordered_json
restorePresentationEditProposalEdits(const nlohmann::ordered_json& item,
                                     const nlohmann::ordered_json& saved);
