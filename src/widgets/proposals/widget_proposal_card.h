#pragma once

#include "widgets/proposals/proposal_card_host.h"
#include "widgets/proposals/widget_proposal_card_state.h"

#include <memory>

// One proposed home card as an editable proposal card, bound to its state: it opens read-only
// with what the card watches as its title, the brief and the advice rules as text, the tile's
// shape and size as chips; its edit toggle turns the brief and the advice into text fields and
// the size into a picker. While the card exists its state counts as mounted and the confirm
// event reads the user's edits from it.
class WidgetProposalCard final : public ProposalCardHost {
    Q_OBJECT
public:
    explicit WidgetProposalCard(std::shared_ptr<WidgetProposalCardState> state,
                                QWidget* parent = nullptr);
    ~WidgetProposalCard() override;

    [[nodiscard]] const std::shared_ptr<WidgetProposalCardState>& state() const { return m_state; }
    // Flips the editing flag and rebuilds.
    void toggleEditing();

protected:
    [[nodiscard]] InteractiveProposalCard::Config buildConfig() override;

private:
    std::shared_ptr<WidgetProposalCardState> m_state;
};
