#pragma once

#include "models/chat_resume_event.h"

// Declines a proposal; also the answer when the user switched off every row of a table.
class CancelProposalEventV1 final : public ChatResumeEvent {
public:
    explicit CancelProposalEventV1(QString proposalId)
        : ChatResumeEvent(ChatResumeEventKind::cancelProposalV1, std::move(proposalId))
    {
    }

    // "kind", "proposalId".
    [[nodiscard]] nlohmann::ordered_json toJson() const override;
};
