#pragma once

#include "models/chat_resume_event.h"
#include "models/message.h"
#include "models/input_stream_spec.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <vector>

class QWidget;
struct HitlPayloadController;

// A stream as proposed: its spec, whether it is new or changes a stream the user has, and the
// name of that stream.
struct InputStreamProposal {
    InputStreamSpec spec;
    InputStreamProposalDisposition disposition = InputStreamProposalDisposition::create;
    std::optional<QString> existingStreamName = {};
};

// The provider as the cards name it: "Twitter", "CSV upload" and so on.
[[nodiscard]] QString inputStreamProviderLabel(InputStreamProvider provider);

// One payload entry: a map whose "spec" is a readable map, with its "disposition" and the name
// of the stream it updates; none otherwise.
[[nodiscard]] std::optional<InputStreamProposal>
parseInputStreamProposalEnvelope(const nlohmann::ordered_json& entry);

// One stream: its editable ProposalItemCard. Two or more: the keep-or-drop table "Where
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
