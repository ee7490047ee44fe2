#pragma once

#include "theme/ui/elegant_table/elegant_table_rows.h"

#include <QList>
#include <QMarginsF>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include <map>

class ElegantTableRow;
class QHBoxLayout;

// The body rows of ElegantTableBase, placed by hand one under the other at the body's width.
// Every row is built in a short table; in a long one only the rows within the part of the body
// seen through its ancestors (the window, scroll areas), plus half that height above and below,
// and the row holding the keyboard focus. Rows are measured when built (heightForWidth at the
// body's width, else their size hint) and remembered; rows never built count with the average
// measured height. The body watches its ancestors' moves and resizes, so scrolling the page
// around it builds the rows coming into view at once.
class ElegantTableBody final : public QWidget {
public:
    using Column = ElegantTableColumnInfo;
    using RowSource = ElegantTableRowSource;

    ElegantTableBody(QWidget* table, QList<Column> columns, RowSource rows,
                     const QMarginsF& padding, double radius);
    ~ElegantTableBody() override;

    [[nodiscard]] int rowCount() const { return m_rows.count; }
    // Other rows in place of these; the measured heights stay as the estimate for the new rows.
    // A built row shows the new row of its place when the source can bind each of its cells to
    // it (measured again at the next layout); every other built row goes.
    void setRows(RowSource rows);
    [[nodiscard]] QList<ElegantTableRow*> builtRows() const;
    [[nodiscard]] ElegantTableRow* rowWidget(int index) const;
    // The top of row `index` in the body, by measured and estimated heights.
    [[nodiscard]] int rowTop(int index) const;

    // Builds and places the rows for where the body is seen now.
    void relayout();
    // The zoom changed: the built rows take the new padding, gap and fixed widths and are
    // measured again.
    void applyMetrics();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Backtab from a row build its neighbour first, so the focus walks the whole table.
    bool focusNextPrevChild(bool next) override;

private:
    [[nodiscard]] bool buildsAll() const;
    [[nodiscard]] ElegantTableRow* build(int index);
    // The row's label and corners, for the row at `index`.
    void dress(ElegantTableRow* row, int index);
    void drop(int index);
    void dropAll();
    // The rows [top, bottom) of the body to keep built, in body coordinates.
    [[nodiscard]] std::pair<int, int> band() const;
    [[nodiscard]] int estimate() const;
    [[nodiscard]] int heightOf(int index) const;
    [[nodiscard]] int measure(QWidget* row) const;
    void remember(int index, int height);
    void forgetHeights();
    void orderFocusChain();
    void watchAncestors();
    [[nodiscard]] int indexHolding(const QWidget* widget) const;

    QWidget* m_table;
    QList<Column> m_columns;
    RowSource m_rows;
    QMarginsF m_padding;
    double m_radius;
    struct Built {
        QPointer<ElegantTableRow> row;
        QHBoxLayout* cells = nullptr;
        // The cells as their builders made them (null for none), by column.
        QList<QPointer<QWidget>> cellWidgets;
        QList<std::pair<QWidget*, double>> fixedBoxes;
    };
    void applyMetrics(Built& built);
    [[nodiscard]] bool rebind(int index, const Built& built);

    std::map<int, Built> m_built;
    QVector<int> m_heights;
    qint64 m_measuredSum = 0;
    int m_measuredCount = 0;
    int m_measuredWidth = -1;
    int m_total = 0;
    QList<QPointer<QWidget>> m_watched;
    // What the last layout was for: the same band at the same width needs none.
    std::pair<int, int> m_laidOutBand{0, -1};
    int m_laidOutWidth = -1;
    bool m_dirty = true;
    bool m_inLayout = false;
    bool m_layoutAgain = false;
};
