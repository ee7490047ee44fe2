#pragma once

#include "widgets/proposals/single_proposal_card_frame.h"
#include "widgets/proposals/video_proposal_card_state.h"

#include <QString>

#include <memory>

// One proposed video with its production choices, all live at once: what it says or covers,
// style, quality, look, length, shape, writing and sound. Everything the user changes lives in
// the state; while the card exists the state counts as mounted and the confirm event reads the
// choices from it.
class VideoProposalCard final : public SingleProposalCardFrame {
    Q_OBJECT
public:
    VideoProposalCard(std::shared_ptr<VideoProposalCardState> state, QString heading,
                      QWidget* parent = nullptr);
    ~VideoProposalCard() override;

    [[nodiscard]] const std::shared_ptr<VideoProposalCardState>& state() const { return m_state; }

    // Builds the card again from the state.
    void rebuild();

private:
    std::shared_ptr<VideoProposalCardState> m_state;
    QString m_heading;
};
