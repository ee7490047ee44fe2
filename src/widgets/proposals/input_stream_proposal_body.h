#pragma once

#include "models/chat_resume_event.h"
#include "models/message.h"
#include "widgets/proposals/input_stream_proposal_card_state.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <vector>

class QWidget;
struct HitlPayloadController;

// The input stream kind's record in an interrupt card's controller for a single proposed
// stream: its card state and the stream as read. A batch of two or more keeps a
// BatchKindRecord instead (its keep-or-drop table and the specs as read).
struct InputStreamControllerState {
    std::vector<std::shared_ptr<InputStreamProposalCardState>> states;
    std::vector<InputStreamProposalCardState::Proposal> proposals;
};

// One payload entry: a map whose "spec" is a readable map, with its "disposition" and the name
// of the stream it updates; none otherwise.
[[nodiscard]] std::optional<InputStreamProposalCardState::Proposal>
parseInputStreamProposalEnvelope(const nlohmann::ordered_json& entry);

// One stream: its editable InputStreamProposalCard. Two or more: the keep-or-drop table "Where
// I'll check", its flags kept in `controller` across renders. A payload with no readable
// stream shows a first-person sentence instead and sets controller.unreadable.
QWidget* renderInputStreamProposalBody(QWidget* context, const Message& message,
                                       HitlPayloadController& controller);

// One stream: "confirm-proposal-v1" with the stream as the user left it. A batch:
// "confirm-proposal-v1" with every stream as read and the dropped rows, or
// "cancel-proposal-v1" when every row is dropped. Otherwise the proposal id only.
std::shared_ptr<const ChatResumeEvent>
composeInputStreamProposalConfirmEvent(QWidget* context, const Message& message,
                                       HitlPayloadController& controller);
