#pragma once

#include "widgets/proposals/video_parts_proposal_card_state.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QStackedWidget;
class QVBoxLayout;
class SingleProposalCard;
class StyledTextLabel;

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
    [[nodiscard]] SingleProposalCard* partCard(int index) const;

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
