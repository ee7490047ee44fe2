#pragma once

#include "widgets/proposals/batch_proposal_row.h"

#include <QList>
#include <QWidget>

#include <memory>

class BatchProposalTableState;
class BatchTableRow;

// The keep-or-drop table of a batch of proposed items: the heading over one compact row per
// item inside one block with rounded corners. The user only keeps or drops rows (and unfolds
// their details); nothing is edited.
//
// The flags live in `state`, which the batch body keeps in its record across the card's
// redraws; a table drawn again on the same state shows the same flags. A state that is null or
// made for another number of rows is replaced by a fresh one (every row kept).
class BatchProposalTable final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRadius = 6;

    BatchProposalTable(QString heading, QList<BatchProposalRow> rows,
                       std::shared_ptr<BatchProposalTableState> state, QWidget* parent = nullptr);

    [[nodiscard]] const std::shared_ptr<BatchProposalTableState>& state() const { return m_state; }
    [[nodiscard]] QString heading() const { return m_heading; }
    [[nodiscard]] QList<int> droppedIndices() const;
    [[nodiscard]] bool allDropped() const;
    // Flips the keep flag of row `index` and redraws the table.
    void toggleKeep(int index);

    [[nodiscard]] int rowCount() const { return int(m_rows.size()); }
    [[nodiscard]] BatchTableRow* row(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void syncRows();

    QString m_heading;
    std::shared_ptr<BatchProposalTableState> m_state;
    QWidget* m_block = nullptr;
    QList<BatchTableRow*> m_rows;
};
