#pragma once

#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/project_proposal_card_state.h"

#include <QPointer>
#include <QWidget>

#include <memory>

// One proposed project as a proposal card bound to its state: it opens read-only with the name
// as its title, its brief, target date and starting members, and the agent's open questions
// under the fields; the edit toggle opens the name for renaming (the other fields stay as
// proposed). While the card exists the state counts as mounted and the confirm event reads the
// name from it.
class ProjectProposalCard final : public QWidget {
    Q_OBJECT
public:
    explicit ProjectProposalCard(std::shared_ptr<ProjectProposalCardState> state,
                                 QWidget* parent = nullptr);
    ~ProjectProposalCard() override;

    [[nodiscard]] const std::shared_ptr<ProjectProposalCardState>& state() const { return m_state; }
    // The card shown now; replaced by every rebuild.
    [[nodiscard]] InteractiveProposalCard* proposalCard() const { return m_card; }

    void rebuild();
    // Flips the editing flag and rebuilds.
    void toggleEditing();

private:
    std::shared_ptr<ProjectProposalCardState> m_state;
    QPointer<InteractiveProposalCard> m_card;
};
