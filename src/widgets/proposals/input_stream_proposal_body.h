#pragma once

#include "models/input_stream_spec.h"
#include "widgets/chat/payload_kind_functions.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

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

// The kind as the chat's registry serves it, from its description. One stream: its editable
// ProposalItemCard. Two or more: the keep-or-drop table "Where I'll check", its flags kept in
// `controller` across renders. A payload with no readable stream shows a first-person sentence
// instead and sets controller.unreadable.
[[nodiscard]] DescribedPayloadKind inputStreamProposalKind();
