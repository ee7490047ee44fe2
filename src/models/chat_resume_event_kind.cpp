#include "models/chat_resume_event_kind.h"

#include <array>

namespace {

struct Names {
    const char* wire;
    const char* name;
};

// Indexed by the enumeration value.
constexpr std::array<Names, 8> kChatResumeEventKindNames{{
    {"confirm-proposal-v1", "confirmProposalV1"},
    {"cancel-proposal-v1", "cancelProposalV1"},
    {"refine-proposal-v1", "refineProposalV1"},
    {"confirm-prerequisite-v1", "confirmPrerequisiteV1"},
    {"cancel-prerequisite-v1", "cancelPrerequisiteV1"},
    {"answer-question-v1", "answerQuestionV1"},
    {"release-broadcast-v1", "releaseBroadcastV1"},
    {"cancel-broadcast-v1", "cancelBroadcastV1"},
}};
static_assert(kChatResumeEventKindNames.size() ==
              std::size_t(ChatResumeEventKind::cancelBroadcastV1) + 1);

} // namespace

QString wireString(ChatResumeEventKind kind)
{
    return QLatin1String(kChatResumeEventKindNames.at(std::size_t(kind)).wire);
}

QString enumText(ChatResumeEventKind kind)
{
    return QLatin1String("ChatResumeEventKind.") +
           QLatin1String(kChatResumeEventKindNames.at(std::size_t(kind)).name);
}
