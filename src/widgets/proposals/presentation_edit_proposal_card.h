#pragma once

#include "widgets/proposals/presentation_edit_proposal_card_state.h"
#include "widgets/proposals/single_proposal_card_frame.h"

#include <QString>

#include <memory>

// One proposed change to an existing deck (add, replace, remove or move a slide): a sentence
// saying what changes, which follows what is typed, and the slide position it applies to (for a
// move, where the slide goes) to correct before approving. While the card exists its state
// counts as mounted and the confirm event reads the positions from it.
class PresentationEditProposalCard final : public SingleProposalCardFrame {
    Q_OBJECT
public:
    PresentationEditProposalCard(std::shared_ptr<PresentationEditProposalCardState> state,
                                 QString heading, QWidget* parent = nullptr);
    ~PresentationEditProposalCard() override;

    [[nodiscard]] const std::shared_ptr<PresentationEditProposalCardState>& state() const
    {
        return m_state;
    }

    // Builds the card again from the state.
    void rebuild();

private:
    std::shared_ptr<PresentationEditProposalCardState> m_state;
    QString m_heading;
};
