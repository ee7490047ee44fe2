#pragma once

#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/mandate_proposal_card_state.h"

#include <QPointer>
#include <QWidget>

#include <memory>

// One proposed rule (mandate) as an editable proposal card bound to its state: it opens in
// read mode with the condition, the action, where it applies, how urgent it is, how the agent
// acts and whether it asks first; its edit toggle turns them into text fields and chip pickers.
// A change to a rule says so in an update badge, a wider scope in an extend badge naming the
// added channels. While the card exists the state counts as mounted and the confirm event reads
// the user's edits from it.
class MandateProposalCard final : public QWidget {
    Q_OBJECT
public:
    explicit MandateProposalCard(std::shared_ptr<MandateProposalCardState> state,
                                 QWidget* parent = nullptr);
    ~MandateProposalCard() override;

    [[nodiscard]] const std::shared_ptr<MandateProposalCardState>& state() const { return m_state; }
    // The card shown now; replaced by every rebuild.
    [[nodiscard]] InteractiveProposalCard* proposalCard() const { return m_card; }

    void rebuild();
    void toggleEditing();

private:
    std::shared_ptr<MandateProposalCardState> m_state;
    QPointer<InteractiveProposalCard> m_card;
};
