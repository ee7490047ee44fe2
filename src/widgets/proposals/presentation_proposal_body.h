#pragma once

#include "models/chat_resume_event.h"
#include "models/message.h"
#include "models/presentation_proposal_payload_v1.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

class QWidget;
struct HitlPayloadController;

// The body of a presentation proposal: one PresentationProposalCard for the first proposal of
// the payload. Keeps the card state in `controller` across renders while the proposal index id
// is the same, so the chosen theme, watermark and shape survive a redraw. A payload that cannot
// be read shows a first-person sentence instead and sets controller.unreadable.
QWidget* renderPresentationProposalBody(QWidget* context, const Message& message,
                                        HitlPayloadController& controller);

// "confirm-proposal-v1" with the deck's spec as the user left it (as read when its card is not
// shown); without a presentation record in the controller the event carries the proposal id
// only.
std::shared_ptr<const ChatResumeEvent>
composePresentationProposalConfirmEvent(QWidget* context, const Message& message,
                                        HitlPayloadController& controller);

// The payload item with a saved draft entry (the deck's spec as the confirm event sends it)
// laid over its "spec"; the proposed slides stay, as the event sends none. The item as it is
// when the entry is of another deck or the result cannot be read.
[[nodiscard]] nlohmann::ordered_json
restorePresentationProposalEdits(const nlohmann::ordered_json& item,
                                 const nlohmann::ordered_json& saved);
