#pragma once

#include "widgets/proposals/goal_proposal_card_state.h"
#include "widgets/proposals/interactive_proposal_card.h"

#include <QPointer>
#include <QWidget>

#include <memory>

// One proposed goal as an editable proposal card, bound to its state: it opens in read mode
// with a plain-language summary of the metric, the target and the horizon, and its edit toggle
// turns them into text fields and chips. Everything the user changes lives in the state, so a
// card built again on the same state shows it unchanged; while the card exists the state counts
// as mounted and the confirm event reads the user's edits from it.
class GoalProposalCard final : public QWidget {
    Q_OBJECT
public:
    explicit GoalProposalCard(std::shared_ptr<GoalProposalCardState> state,
                              QWidget* parent = nullptr);
    ~GoalProposalCard() override;

    [[nodiscard]] const std::shared_ptr<GoalProposalCardState>& state() const { return m_state; }
    // The card shown now; replaced by every rebuild.
    [[nodiscard]] InteractiveProposalCard* proposalCard() const { return m_card; }

    // Builds the card again from the state.
    void rebuild();
    // Flips the editing flag and rebuilds.
    void toggleEditing();

private:
    std::shared_ptr<GoalProposalCardState> m_state;
    QPointer<InteractiveProposalCard> m_card;
};
