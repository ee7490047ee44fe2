#pragma once

#include "models/chat_resume_event_kind.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

// An answer to an interrupt, with which the agent continues its run. Each kind of answer is its
// own record; the kind is fixed by the record. Immutable.
class ChatResumeEvent {
public:
    virtual ~ChatResumeEvent() = default;

    [[nodiscard]] ChatResumeEventKind kind() const { return m_kind; }
    // The interrupt answered: the message's interrupt id, or the message id when it has none.
    [[nodiscard]] const QString& proposalId() const { return m_proposalId; }

    // The event's JSON object, starting with "kind" (the wire string) and "proposalId".
    [[nodiscard]] virtual nlohmann::ordered_json toJson() const = 0;

protected:
    ChatResumeEvent(ChatResumeEventKind kind, QString proposalId)
        : m_kind(kind)
        , m_proposalId(std::move(proposalId))
    {
    }
    // Copies only between events of one record, so that no event is sliced into another.
    ChatResumeEvent(const ChatResumeEvent&) = default;
    ChatResumeEvent& operator=(const ChatResumeEvent&) = default;

    // {"kind": ..., "proposalId": ...}: the keys every event starts with.
    [[nodiscard]] nlohmann::ordered_json baseJson() const;

private:
    ChatResumeEventKind m_kind;
    QString m_proposalId;
};
