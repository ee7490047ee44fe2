#include "state/decisions/decision_action_queue.h"

#include "state/decisions/decision_rule_text.h"

QList<DecisionAction> DecisionActionQueue::shown() const
{
    QList<DecisionAction> actions = m_confirmed;
    for (const Change& change : m_waiting) {
        actions = change.edit(actions);
    }
    return actions;
}

std::optional<QList<DecisionAction>> DecisionActionQueue::startNext()
{
    if (m_sending || m_waiting.empty()) {
        return std::nullopt;
    }
    m_sending = true;
    m_sentBase = m_confirmed.size();
    return m_waiting.front().edit(m_confirmed);
}

bool DecisionActionQueue::settle(const std::optional<QList<DecisionAction>>& stored)
{
    if (!m_sending || m_waiting.empty()) {
        return false;
    }
    m_sending = false;
    const std::optional<SendChoice> choice = m_waiting.front().choice;
    m_waiting.pop_front();
    if (!stored) {
        return false;
    }
    m_confirmed = *stored;
    if (!choice) {
        return false;
    }
    const DecisionAction* found = nullptr;
    if (choice->id) {
        for (const DecisionAction& action : m_confirmed) {
            if (action.id() == choice->id) {
                found = &action;
            }
        }
    } else {
        const qsizetype index = choice->index < 0 ? m_sentBase : choice->index;
        if (index >= 0 && index < m_confirmed.size()) {
            found = &m_confirmed.at(index);
        }
    }
    if (!found) {
        return false;
    }
    const bool storedSendsOnItsOwn = found->requiresApproval() == false;
    const bool askedToSendOnItsOwn = !choice->requiresApproval;
    return storedSendsOnItsOwn != askedToSendOnItsOwn;
}

DecisionActionQueue::Edit DecisionActionQueue::removing(const DecisionAction& action)
{
    return [id = action.id(), prose = action.prose(),
            order = action.sortOrder()](const QList<DecisionAction>& actions) {
        QList<DecisionAction> kept;
        bool removed = false;
        for (const DecisionAction& candidate : actions) {
            const bool same = id ? candidate.id() == id
                                 : !candidate.id() && candidate.prose() == prose &&
                                       candidate.sortOrder() == order;
            if (same && !removed) {
                removed = true;
                continue;
            }
            kept.append(candidate);
        }
        return DecisionRuleText::resequence(kept);
    };
}

DecisionActionQueue::Edit DecisionActionQueue::removingAt(qsizetype index)
{
    return [index](const QList<DecisionAction>& actions) {
        QList<DecisionAction> kept = actions;
        if (index >= 0 && index < kept.size()) {
            kept.removeAt(index);
        }
        return DecisionRuleText::resequence(kept);
    };
}

DecisionActionQueue::Edit DecisionActionQueue::moving(qsizetype from, qsizetype to)
{
    return [from, to](const QList<DecisionAction>& actions) {
        QList<DecisionAction> moved = actions;
        if (from >= 0 && from < moved.size() && to >= 0 && to < moved.size() && from != to) {
            moved.move(from, to);
        }
        return DecisionRuleText::resequence(moved);
    };
}

DecisionActionQueue::Edit DecisionActionQueue::appending(DecisionAction action)
{
    return [action](const QList<DecisionAction>& actions) {
        QList<DecisionAction> grown = actions;
        grown.append(DecisionAction({action.id(), action.prose(), action.relevanceScore(),
                                     int(actions.size()), action.requiresApproval()}));
        return grown;
    };
}

DecisionActionQueue::Edit DecisionActionQueue::replacingAt(qsizetype index, DecisionAction action)
{
    return [index, action](const QList<DecisionAction>& actions) {
        QList<DecisionAction> edited = actions;
        if (index >= 0 && index < edited.size()) {
            edited[index] = action;
        }
        return edited;
    };
}
