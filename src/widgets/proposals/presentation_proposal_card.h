#pragma once

#include "widgets/proposals/presentation_proposal_card_state.h"
#include "widgets/proposals/single_proposal_card_frame.h"

#include <QString>

#include <memory>

// The slide deck the agent drafted, before it is produced: the slides as a list of lines, and
// the deck's theme, watermark and shape, all live at once. Everything the user changes lives in
// the state; while the card exists the state counts as mounted and the confirm event reads the
// choices from it.
class PresentationProposalCard final : public SingleProposalCardFrame {
    Q_OBJECT
public:
    PresentationProposalCard(std::shared_ptr<PresentationProposalCardState> state, QString heading,
                             QWidget* parent = nullptr);
    ~PresentationProposalCard() override;

    [[nodiscard]] const std::shared_ptr<PresentationProposalCardState>& state() const
    {
        return m_state;
    }

    // Builds the card again from the state.
    void rebuild();

private:
    std::shared_ptr<PresentationProposalCardState> m_state;
    QString m_heading;
};
