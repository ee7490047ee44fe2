#include "models/chat_payload_kind.h"

#include <array>

namespace {

using Event = ChatResumeEventKind;

struct KindEntry {
    const char* wire;
    const char* name;
    Event confirmedBy;
    std::optional<Event> declinedBy;
};

// Indexed by the enumeration value.
constexpr std::array<KindEntry, 22> kKinds{{
    {"goal-proposal-v1", "goalProposalV1", Event::confirmProposalV1, Event::cancelProposalV1},
    {"mandate-proposal-v1", "mandateProposalV1", Event::confirmProposalV1, Event::cancelProposalV1},
    {"input-stream-proposal-v1", "inputStreamProposalV1", Event::confirmProposalV1,
     Event::cancelProposalV1},
    {"widget-proposal-v1", "widgetProposalV1", Event::confirmProposalV1, Event::cancelProposalV1},
    {"subject-proposal-v1", "subjectProposalV1", Event::confirmProposalV1, Event::cancelProposalV1},
    {"playbook-proposal-v1", "playbookProposalV1", Event::confirmProposalV1,
     Event::cancelProposalV1},
    {"subject-create-prerequisite-v1", "subjectCreatePrerequisiteV1", Event::confirmPrerequisiteV1,
     Event::cancelPrerequisiteV1},
    {"source-adapter-prerequisite-v1", "sourceAdapterPrerequisiteV1", Event::confirmPrerequisiteV1,
     Event::cancelPrerequisiteV1},
    {"connection-prerequisite-v1", "connectionPrerequisiteV1", Event::confirmPrerequisiteV1,
     Event::cancelPrerequisiteV1},
    {"question-card-v1", "questionCardV1", Event::answerQuestionV1, std::nullopt},
    {"strategy-draft-v1", "strategyDraftV1", Event::confirmProposalV1, Event::refineProposalV1},
    {"routine-proposal-v1", "routineProposalV1", Event::confirmProposalV1, Event::cancelProposalV1},
    {"sequence-proposal-v1", "sequenceProposalV1", Event::confirmProposalV1,
     Event::cancelProposalV1},
    {"strategy-draft-v2", "strategyDraftV2", Event::confirmProposalV1, Event::refineProposalV1},
    {"project-proposal-v1", "projectProposalV1", Event::confirmProposalV1, Event::cancelProposalV1},
    {"presentation-proposal-v1", "presentationProposalV1", Event::confirmProposalV1,
     Event::cancelProposalV1},
    {"presentation-edit-proposal-v1", "presentationEditProposalV1", Event::confirmProposalV1,
     Event::cancelProposalV1},
    {"broadcast-batch-approval-v1", "broadcastBatchApprovalV1", Event::releaseBroadcastV1,
     Event::cancelBroadcastV1},
    {"story-project-proposal-v1", "storyProjectProposalV1", Event::confirmProposalV1,
     Event::cancelProposalV1},
    {"manuscript-edit-proposal-v1", "manuscriptEditProposalV1", Event::confirmProposalV1,
     Event::cancelProposalV1},
    {"video-proposal-v1", "videoProposalV1", Event::confirmProposalV1, Event::cancelProposalV1},
    {"document-proposal-v1", "documentProposalV1", Event::confirmProposalV1,
     Event::cancelProposalV1},
}};
static_assert(kKinds.size() == std::size_t(ChatPayloadKind::documentProposalV1) + 1);

const KindEntry& entryOf(ChatPayloadKind kind)
{
    return kKinds.at(std::size_t(kind));
}

} // namespace

std::optional<ChatPayloadKind> chatPayloadKindFromWire(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        if (*text == QLatin1String(kKinds[i].wire)) {
            return ChatPayloadKind(i);
        }
    }
    return std::nullopt;
}

QString wireString(ChatPayloadKind kind)
{
    return QLatin1String(entryOf(kind).wire);
}

QString enumText(ChatPayloadKind kind)
{
    return QLatin1String("ChatPayloadKind.") + QLatin1String(entryOf(kind).name);
}

ChatResumeEventKind confirmingEventKind(ChatPayloadKind kind)
{
    return entryOf(kind).confirmedBy;
}

std::optional<ChatResumeEventKind> decliningEventKind(ChatPayloadKind kind)
{
    return entryOf(kind).declinedBy;
}
