#pragma once

#include "models/chat_resume_event.h"

// Holds everything of a broadcast batch that has not gone out.
class CancelBroadcastEventV1 final : public ChatResumeEvent {
public:
    // sagaId names the batch; the empty text when the card found none.
    CancelBroadcastEventV1(QString proposalId, QString sagaId)
        : ChatResumeEvent(ChatResumeEventKind::cancelBroadcastV1, std::move(proposalId))
        , m_sagaId(std::move(sagaId))
    {
    }

    [[nodiscard]] const QString& sagaId() const { return m_sagaId; }

    // "kind", "proposalId", "sagaId".
    [[nodiscard]] nlohmann::ordered_json toJson() const override;

private:
    QString m_sagaId;
};
