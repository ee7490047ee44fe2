#pragma once

#include "models/chat_resume_event.h"
#include "models/message.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

class QWidget;
struct HitlPayloadController;

// The body of a video proposal: one VideoProposalCard for one video, a VideoPartsProposalCard
// for several. Keeps the card states in `controller` across renders while the videos keep their
// proposal ids in the same order, so edits survive a redraw. A payload with no readable video
// shows a first-person sentence instead and sets controller.unreadable.
QWidget* renderVideoProposalBody(QWidget* context, const Message& message,
                                 HitlPayloadController& controller);

// "confirm-proposal-v1" with every video as the user left it (as read when its card is not
// shown); without a video record in the controller the event carries the proposal id only.
std::shared_ptr<const ChatResumeEvent>
composeVideoProposalConfirmEvent(QWidget* context, const Message& message,
                                 HitlPayloadController& controller);

// The payload item with a saved draft entry (a video as the confirm event sends it) laid over
// its fields; the item as it is when the entry is of another video or the result cannot be
// read.
[[nodiscard]] nlohmann::ordered_json restoreVideoProposalEdits(const nlohmann::ordered_json& item,
                                                               const nlohmann::ordered_json& saved);
