#pragma once

#include "widgets/proposals/proposal_card_host.h"
#include "widgets/proposals/sequence_proposal_card_state.h"

#include <memory>

// One proposed follow-up plan as an editable proposal card, bound to its state: it opens
// read-only with the name as its title, what the plan does, its steps as a timeline, what
// happens after a reply and the agent's open questions; its edit toggle turns the name into a
// text field and shows the agent's reasoning.
// While the card exists its state counts as mounted and the confirm event reads the user's
// edits from it.
class SequenceProposalCard final : public ProposalCardHost {
    Q_OBJECT
public:
    explicit SequenceProposalCard(std::shared_ptr<SequenceProposalCardState> state,
                                  QWidget* parent = nullptr);
    ~SequenceProposalCard() override;

    [[nodiscard]] const std::shared_ptr<SequenceProposalCardState>& state() const
    {
        return m_state;
    }
    // Flips the editing flag and rebuilds.
    void toggleEditing();

protected:
    [[nodiscard]] InteractiveProposalCard::Config buildConfig() override;

private:
    std::shared_ptr<SequenceProposalCardState> m_state;
};
