#pragma once

#include "widgets/proposals/proposal_card_host.h"
#include "widgets/proposals/routine_proposal_card_state.h"

#include <memory>

// One proposed check-in as an editable proposal card, bound to its state: it opens read-only
// with the name as its title, what it does, when and why (or, for an adjustment of a check-in
// the user already has, what changes and the new schedule) and the agent's open questions; its
// edit toggle turns the name and the action into text fields and shows the agent's reasoning.
// While the card exists its state counts as mounted and the confirm event reads the user's
// edits from it.
class RoutineProposalCard final : public ProposalCardHost {
    Q_OBJECT
public:
    explicit RoutineProposalCard(std::shared_ptr<RoutineProposalCardState> state,
                                 QWidget* parent = nullptr);
    ~RoutineProposalCard() override;

    [[nodiscard]] const std::shared_ptr<RoutineProposalCardState>& state() const { return m_state; }
    // Flips the editing flag and rebuilds.
    void toggleEditing();

protected:
    [[nodiscard]] InteractiveProposalCard::Config buildConfig() override;

private:
    std::shared_ptr<RoutineProposalCardState> m_state;
};
