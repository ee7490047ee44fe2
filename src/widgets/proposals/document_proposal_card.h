#pragma once

#include "widgets/proposals/document_proposal_card_state.h"
#include "widgets/proposals/single_proposal_card_frame.h"

#include <memory>

// The document the agent plans to write, before anything is written: its brief, a title field
// and the quality, register and length choices, all live at once. Everything the user changes
// lives in the state; while the card exists the state counts as mounted and the confirm event
// reads the choices from it.
class DocumentProposalCard final : public SingleProposalCardFrame {
    Q_OBJECT
public:
    explicit DocumentProposalCard(std::shared_ptr<DocumentProposalCardState> state,
                                  QWidget* parent = nullptr);
    ~DocumentProposalCard() override;

    [[nodiscard]] const std::shared_ptr<DocumentProposalCardState>& state() const
    {
        return m_state;
    }

    // Builds the card again from the state.
    void rebuild();

private:
    std::shared_ptr<DocumentProposalCardState> m_state;
};
