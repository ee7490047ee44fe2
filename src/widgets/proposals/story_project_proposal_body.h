#pragma once

#include "models/chat_resume_event.h"
#include "models/message.h"
#include "models/story_project_proposal_payload_v1.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

class QWidget;
struct HitlPayloadController;

// The body of a story project proposal: one StoryProjectProposalCard for the first proposal of
// the payload. Keeps the card state in `controller` across renders while the proposal id is the
// same, so the edits and the edit mode survive a redraw. A payload that cannot be read shows a
// first-person sentence instead and sets controller.unreadable.
QWidget* renderStoryProjectProposalBody(QWidget* context, const Message& message,
                                        HitlPayloadController& controller);

// "confirm-proposal-v1" with the proposal as the user left it (as read when its card is not
// shown); without a story project record in the controller the event carries the proposal id
// only.
std::shared_ptr<const ChatResumeEvent>
composeStoryProjectProposalConfirmEvent(QWidget* context, const Message& message,
                                        HitlPayloadController& controller);

// The payload item with a saved draft entry (the proposal as the confirm event sends it) laid
// over its fields; a cadence or date the entry leaves out was cleared and goes. The item as it
// is when the entry is of another proposal or the result cannot be read.
[[nodiscard]] nlohmann::ordered_json
restoreStoryProjectProposalEdits(const nlohmann::ordered_json& item,
                                 const nlohmann::ordered_json& saved);
