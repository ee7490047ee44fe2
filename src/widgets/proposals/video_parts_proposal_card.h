#pragma once

#include "models/video_proposal_payload_v1.h"
#include "widgets/proposals/proposal_item_description.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QStackedWidget;
class QVBoxLayout;
class ProposalItemCard;
class StyledTextLabel;

// The card state of one video: the video as the user's choices left it.
using VideoCardState = ProposalCardState<VideoProposalPayloadV1>;

// What the card of a video proposed in several parts holds: the parts' card states and the
// parts as proposed, in order, and which part is shown. Kept with the kind's record, so the
// shown part survives a redraw of the interrupt card. Interface thread only.
class VideoPartsProposalCardState final {
public:
    VideoPartsProposalCardState(std::vector<std::shared_ptr<VideoCardState>> states,
                                std::vector<VideoProposalPayloadV1> items);

    [[nodiscard]] const std::vector<std::shared_ptr<VideoCardState>>& states() const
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
    std::vector<std::shared_ptr<VideoCardState>> m_states;
    std::vector<VideoProposalPayloadV1> m_items;
    int m_selected = 0;
};

// A video proposed in several parts: a line with the number of parts and their total length,
// one row per part (number, summary, length) that selects it, and the parts' cards stacked so
// that only the selected one shows while every one stays mounted and keeps its edits.
class VideoPartsProposalCard final : public QWidget {
    Q_OBJECT
public:
    explicit VideoPartsProposalCard(std::shared_ptr<VideoPartsProposalCardState> state,
                                    QWidget* parent = nullptr);

    [[nodiscard]] const std::shared_ptr<VideoPartsProposalCardState>& state() const
    {
        return m_state;
    }
    // "3 parts — 2 minutes in total."
    [[nodiscard]] QString summaryText() const;
    // The row buttons, in part order.
    [[nodiscard]] QList<QWidget*> rows() const;
    [[nodiscard]] ProposalItemCard* partCard(int index) const;

    // Shows part `index` and draws the rows and the total again.
    void selectPart(int index);

private:
    void refresh();

    std::shared_ptr<VideoPartsProposalCardState> m_state;
    StyledTextLabel* m_summary = nullptr;
    QVBoxLayout* m_rowsSlot = nullptr;
    QPointer<QWidget> m_rows;
    QStackedWidget* m_stack = nullptr;
};
