#pragma once

#include "widgets/proposals/proposal_card_host.h"
#include "widgets/proposals/subject_proposal_card_state.h"

#include <memory>

// One proposed subject as an editable proposal card, bound to its state: it opens read-only
// with the name as its title, the kind as a chip, the other names as chips and the reference
// the agent matched; its edit toggle turns the name and the other names into text fields and
// the kind into a picker. While the card exists its state counts as mounted and the confirm
// event reads the user's edits from it.
class SubjectProposalCard final : public ProposalCardHost {
    Q_OBJECT
public:
    explicit SubjectProposalCard(std::shared_ptr<SubjectProposalCardState> state,
                                 QWidget* parent = nullptr);
    ~SubjectProposalCard() override;

    [[nodiscard]] const std::shared_ptr<SubjectProposalCardState>& state() const { return m_state; }
    // Flips the editing flag and rebuilds.
    void toggleEditing();

protected:
    [[nodiscard]] InteractiveProposalCard::Config buildConfig() override;

private:
    std::shared_ptr<SubjectProposalCardState> m_state;
};
