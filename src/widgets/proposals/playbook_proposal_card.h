#pragma once

#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/playbook_proposal_card_state.h"

#include <QPointer>
#include <QWidget>

#include <memory>

// One proposed playbook rule as an editable proposal card bound to its state: the rule's text,
// its scope, what it is anchored to and, for a temporary rule, its validity; its edit toggle
// turns the text into a field and the scope into a picker. A merge shows the related rule
// before and after; a conflict lists the rules it contradicts and asks how to settle it. While
// the card exists the state counts as mounted and the confirm event reads the user's edits and
// choice from it.
class PlaybookProposalCard final : public QWidget {
    Q_OBJECT
public:
    explicit PlaybookProposalCard(std::shared_ptr<PlaybookProposalCardState> state,
                                  QWidget* parent = nullptr);
    ~PlaybookProposalCard() override;

    [[nodiscard]] const std::shared_ptr<PlaybookProposalCardState>& state() const
    {
        return m_state;
    }
    [[nodiscard]] InteractiveProposalCard* proposalCard() const { return m_card; }

    void rebuild();
    void toggleEditing();

private:
    std::shared_ptr<PlaybookProposalCardState> m_state;
    QPointer<InteractiveProposalCard> m_card;
};
