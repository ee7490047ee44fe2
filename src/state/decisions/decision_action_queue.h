#pragma once

#include "models/decision_action.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

// The response options of one rule while the user changes them faster than the service answers.
// Each change is an edit of the list; the edits wait in order, and only the first is being sent.
// What the screen shows is every waiting edit applied, in order, to the list the service last
// confirmed; a reply confirms the list it carries, and a failed save drops its own edit only, so
// no reply or rollback undoes a later change. UI thread only; no I/O of its own.
class DecisionActionQueue final {
public:
    using Edit = std::function<QList<DecisionAction>(const QList<DecisionAction>& actions)>;

    // After a save that stored an option the user chose a send mode for: where to look for it in
    // the reply, and what the user asked for.
    struct SendChoice {
        // Looked up by id when set, else by position.
        std::optional<QString> id;
        // The position; -1 means "after the options the edit was applied to" (an added one).
        qsizetype index = -1;
        bool requiresApproval = true;
    };

    struct Change {
        Edit edit;
        std::optional<SendChoice> choice = {};
    };

    explicit DecisionActionQueue(QList<DecisionAction> confirmed = {})
        : m_confirmed(std::move(confirmed))
    {
    }

    [[nodiscard]] const QList<DecisionAction>& confirmed() const { return m_confirmed; }
    // The list as the user sees it: every waiting edit applied.
    [[nodiscard]] QList<DecisionAction> shown() const;
    [[nodiscard]] bool isIdle() const { return m_waiting.empty(); }
    [[nodiscard]] bool isSending() const { return m_sending; }

    void enqueue(Change change) { m_waiting.push_back(std::move(change)); }
    // The list to send for the first waiting edit, marking it as being sent; nothing while one is
    // sent or none waits.
    [[nodiscard]] std::optional<QList<DecisionAction>> startNext();
    // The reply to the edit being sent: its options when it saved, nothing when it failed. Answers
    // whether the stored send mode differs from the one the user chose (only on success).
    bool settle(const std::optional<QList<DecisionAction>>& stored);

    // Removes the option with the same id, or, without an id, the same prose and position.
    [[nodiscard]] static Edit removing(const DecisionAction& action);
    [[nodiscard]] static Edit removingAt(qsizetype index);
    [[nodiscard]] static Edit moving(qsizetype from, qsizetype to);
    // Appends the option with sortOrder the number of options before it.
    [[nodiscard]] static Edit appending(DecisionAction action);
    [[nodiscard]] static Edit replacingAt(qsizetype index, DecisionAction action);

private:
    QList<DecisionAction> m_confirmed;
    std::deque<Change> m_waiting;
    bool m_sending = false;
    qsizetype m_sentBase = 0;
};
