#pragma once

#include "models/chat_resume_event.h"

// Declines a prerequisite.
class CancelPrerequisiteEventV1 final : public ChatResumeEvent {
public:
    explicit CancelPrerequisiteEventV1(QString proposalId)
        : ChatResumeEvent(ChatResumeEventKind::cancelPrerequisiteV1, std::move(proposalId))
    {
    }

    // "kind", "proposalId".
    [[nodiscard]] nlohmann::ordered_json toJson() const override;
};
