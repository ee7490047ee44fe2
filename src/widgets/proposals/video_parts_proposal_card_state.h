#pragma once

#include "models/video_proposal_payload_v1.h"

#include <QString>

#include <memory>
#include <vector>

class VideoProposalCardState;

// What the card of a video proposed in several parts holds: the parts' card states and the
// parts as proposed, in order, and which part is shown. Kept with the kind's record, so the
// shown part survives a redraw of the interrupt card. Interface thread only.
class VideoPartsProposalCardState final {
public:
    VideoPartsProposalCardState(std::vector<std::shared_ptr<VideoProposalCardState>> states,
                                std::vector<VideoProposalPayloadV1> items);

    [[nodiscard]] const std::vector<std::shared_ptr<VideoProposalCardState>>& states() const
    {
        return m_states;
    }
    [[nodiscard]] const std::vector<VideoProposalPayloadV1>& items() const { return m_items; }
    [[nodiscard]] int partCount() const { return int(m_items.size()); }

    // 0 at the start; kept within the parts.
    [[nodiscard]] int selectedIndex() const { return m_selected; }
    void select(int index);

    // Each part as it stands: its card's edits while that card is shown, else as proposed.
    [[nodiscard]] std::vector<VideoProposalPayloadV1> composeEditedAll() const;
    // The parts' total length: "45 seconds in total", "1 minute 15 seconds in total",
    // "2 minutes in total".
    [[nodiscard]] QString totalLabel() const;
    [[nodiscard]] static QString totalLabelFor(qint64 seconds);

private:
    std::vector<std::shared_ptr<VideoProposalCardState>> m_states;
    std::vector<VideoProposalPayloadV1> m_items;
    int m_selected = 0;
};
