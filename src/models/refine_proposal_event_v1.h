#pragma once

#include "models/chat_resume_event.h"

// Sends a strategy draft back with the user's text saying what to change.
class RefineProposalEventV1 final : public ChatResumeEvent {
public:
    RefineProposalEventV1(QString proposalId, QString instructions)
        : ChatResumeEvent(ChatResumeEventKind::refineProposalV1, std::move(proposalId))
        , m_instructions(std::move(instructions))
    {
    }

    [[nodiscard]] const QString& instructions() const { return m_instructions; }

    // "kind", "proposalId", "instructions".
    [[nodiscard]] nlohmann::ordered_json toJson() const override;

private:
    QString m_instructions;
};
