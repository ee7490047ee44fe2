#pragma once

#include "models/chat_resume_event_kind.h"

#include <QString>

#include <optional>

// The keys of an interrupt message's metadata that carry the payload contract.
namespace ChatInterruptMetadata {
// The wire string of a ChatPayloadKind.
inline constexpr char kPayloadKind[] = "payloadKind";
// One JSON object, or a list of objects where a card shows several items of one kind.
inline constexpr char kPayload[] = "payload";
// Once resolved: the wire string of a ChatInterruptResolutionKind.
inline constexpr char kResolutionKind[] = "resolutionKind";
// Once resolved: an object with the details of the answer.
inline constexpr char kResolutionPayload[] = "resolutionPayload";
} // namespace ChatInterruptMetadata

// The structured payloads an interrupt can carry, in declaration order (the order is part of
// the contract: a value's index is its number). The version is part of the kind.
enum class ChatPayloadKind {
    goalProposalV1,
    mandateProposalV1,
    inputStreamProposalV1,
    widgetProposalV1,
    subjectProposalV1,
    playbookProposalV1,
    subjectCreatePrerequisiteV1,
    sourceAdapterPrerequisiteV1,
    connectionPrerequisiteV1,
    questionCardV1,
    strategyDraftV1,
    routineProposalV1,
    sequenceProposalV1,
    strategyDraftV2,
    projectProposalV1,
    presentationProposalV1,
    presentationEditProposalV1,
    broadcastBatchApprovalV1,
    storyProjectProposalV1,
    manuscriptEditProposalV1,
    videoProposalV1,
    documentProposalV1,
};

// The kind whose wire string equals the text exactly, case and version included; absent or any
// other text ("goal-proposal-v2", "GOAL-PROPOSAL-V1", a trailing blank) gives none.
[[nodiscard]] std::optional<ChatPayloadKind>
chatPayloadKindFromWire(const std::optional<QString>& text);
// "goal-proposal-v1", ...
[[nodiscard]] QString wireString(ChatPayloadKind kind);
// "ChatPayloadKind.goalProposalV1", ...
[[nodiscard]] QString enumText(ChatPayloadKind kind);

// The event that confirms a payload of this kind. For a strategy draft it is sent only after
// the draft was committed to the service.
[[nodiscard]] ChatResumeEventKind confirmingEventKind(ChatPayloadKind kind);
// The event that declines it: for a strategy draft the request to refine it; none for a
// question card, which is only answered.
[[nodiscard]] std::optional<ChatResumeEventKind> decliningEventKind(ChatPayloadKind kind);
