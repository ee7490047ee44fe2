#pragma once

#include "models/message.h"

#include <QList>
#include <QString>

#include <optional>

// Which member of an approval group is shown, kept by the chat page for the group's run across
// the rebuilds of the group widget (one rebuild whenever a member's pending state changes).
//
// Each rebuild hands the current members to reconcile(): the first time it picks the first
// waiting member (else the first); later, when the shown member was waiting and has just been
// answered for good, it moves on to the next waiting member after it, wrapping around. A member
// answered with a refinement ("refined", "refining", "blocked") stays shown.
class PendingApprovalGroupState final {
public:
    [[nodiscard]] const std::optional<QString>& activeId() const { return m_activeId; }
    // The user's choice in the switcher.
    void setActiveId(const QString& id) { m_activeId = id; }
    // The members of the last reconcile().
    [[nodiscard]] const QList<Message>& previousMembers() const { return m_previous; }

    // Settles the active id for `members` (in transcript order) and remembers them.
    void reconcile(const QList<Message>& members);

    // The index of the member with the active id; else the first waiting one; else 0.
    [[nodiscard]] int activeIndex(const QList<Message>& members) const;

    // The first waiting member's id.
    [[nodiscard]] static std::optional<QString> firstWaitingId(const QList<Message>& members);
    // The first waiting member after `index`, wrapping past the end, at most one full round.
    [[nodiscard]] static std::optional<QString> nextWaitingIdAfter(const QList<Message>& members,
                                                                   int index);
    // "interruptStatus" absent, not a text, empty or "PENDING" (any case).
    [[nodiscard]] static bool isWaiting(const Message& message);
    // True unless the "resolutionKind" is "refined", "refining" or "blocked" (any case).
    [[nodiscard]] static bool isFinished(const Message& message);

private:
    void start(const QList<Message>& members);

    std::optional<QString> m_activeId;
    QList<Message> m_previous;
    bool m_started = false;
};
