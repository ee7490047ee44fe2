#pragma once

#include <QString>

// The kinds of answer that resume an interrupted agent run, in declaration order. The client
// only writes them, so there is no reader.
enum class ChatResumeEventKind {
    confirmProposalV1,
    cancelProposalV1,
    refineProposalV1,
    confirmPrerequisiteV1,
    cancelPrerequisiteV1,
    answerQuestionV1,
    releaseBroadcastV1,
    cancelBroadcastV1,
};

// "confirm-proposal-v1", ...
[[nodiscard]] QString wireString(ChatResumeEventKind kind);
// "ChatResumeEventKind.confirmProposalV1", ...
[[nodiscard]] QString enumText(ChatResumeEventKind kind);
