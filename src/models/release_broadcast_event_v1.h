#pragma once

#include "models/chat_resume_event.h"

// Releases the remainder of a broadcast batch.
class ReleaseBroadcastEventV1 final : public ChatResumeEvent {
public:
    // sagaId names the batch; the empty text when the card found none.
    ReleaseBroadcastEventV1(QString proposalId, QString sagaId)
        : ChatResumeEvent(ChatResumeEventKind::releaseBroadcastV1, std::move(proposalId))
        , m_sagaId(std::move(sagaId))
    {
    }

    [[nodiscard]] const QString& sagaId() const { return m_sagaId; }
    // Always "remainder": what has not gone out yet.
    [[nodiscard]] static QString scope() { return QStringLiteral("remainder"); }

    // "kind", "proposalId", "sagaId", "scope".
    [[nodiscard]] nlohmann::ordered_json toJson() const override;

private:
    QString m_sagaId;
};
