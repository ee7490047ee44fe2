#pragma once

#include "theme/keld_palette.h"
#include "theme/ui/elegant_table/elegant_table_rows.h"
#include "theme/ui/elegant_table/table_column.h"

#include <QList>
#include <QMarginsF>

#include <functional>
#include <utility>
#include <optional>

class ElegantTableBody;
class ElegantTableHeaderCell;
class ElegantTableRow;
class QHBoxLayout;
class QVBoxLayout;

// The row-type-free part of ElegantTable<T> (theme/ui/elegant_table/elegant_table.h): a card
// (no padding, standard elevation, radius 6) holding the header row and one row per item. Use
// ElegantTable<T>; this base exists because a QObject cannot be a template.
//
// A table of up to kAllRowsBuilt rows builds every row at once. A longer one builds only the
// rows in view of the window and the scroll areas around it, and half a view more above and
// below: the body is as tall as all its rows (rows never built count with the average measured
// height), and a row is built when it comes near the view and deleted when it goes far out of
// it (the one holding the keyboard focus stays). So a long table costs the rows on screen.
class ElegantTableBase : public QWidget {
    Q_OBJECT
public:
    using SortChanged = std::function<void(std::optional<ElegantTableSort> sort)>;

    static constexpr double kColumnGap = kElegantTableColumnGap;
    static constexpr int kAllRowsBuilt = kElegantTableAllRowsBuilt;
    static constexpr QRgb kEmptyTextColor = KeldPalette::sand600;

    using Column = ElegantTableColumnInfo;
    using Row = ElegantTableRowData;
    // The rows as the body asks for them, one at a time, when it builds a row.
    using RowSource = ElegantTableRowSource;

    // The sort that a tap on column `columnIndex` reports (nextElegantTableSort).
    [[nodiscard]] static std::optional<ElegantTableSort>
    nextSort(int columnIndex, const std::optional<ElegantTableSort>& current)
    {
        return nextElegantTableSort(columnIndex, current);
    }

    [[nodiscard]] QList<ElegantTableHeaderCell*> headerCells() const { return m_headerCells; }
    // The row widgets built now, in row order: every row of a short table, else the rows in and
    // near the view.
    [[nodiscard]] QList<ElegantTableRow*> rows() const;
    // The number of rows, built or not.
    [[nodiscard]] int rowCount() const;
    // The widget of row `index` while it is built, else null.
    [[nodiscard]] ElegantTableRow* rowWidget(int index) const;
    // Places and builds the rows for where the table is now seen (normally done as the table or
    // a widget around it moves or changes size).
    void layoutRowsNow();
    // The "Nothing to show yet." text while there are no rows, else null.
    [[nodiscard]] QWidget* emptyText() const { return m_emptyText; }

protected:
    ElegantTableBase(QList<Column> columns, QList<Row> rows, std::optional<ElegantTableSort> sort,
                     SortChanged onSortChanged, const QMarginsF& padding, QWidget* parent);
    ElegantTableBase(QList<Column> columns, RowSource rows, std::optional<ElegantTableSort> sort,
                     SortChanged onSortChanged, const QMarginsF& padding, QWidget* parent);

    // New rows in place of the old, and the sort the header shows: the header and the card stay,
    // the rows are built again as they come into view.
    void replaceRows(RowSource rows, std::optional<ElegantTableSort> sort);

    void changeEvent(QEvent* event) override;

private:
    void showEmptyText();
    void applyMetrics();

    QList<Column> m_columns;
    QMarginsF m_padding;
    double m_builtZoom = 0;
    QVBoxLayout* m_column = nullptr;
    // The header row: padding and column gap follow the zoom (the body's rows follow it too).
    QHBoxLayout* m_headerRow = nullptr;
    QList<std::pair<QWidget*, double>> m_fixedBoxes;
    QVBoxLayout* m_emptyHolder = nullptr;
    QList<ElegantTableHeaderCell*> m_headerCells;
    ElegantTableBody* m_body = nullptr;
    QWidget* m_emptyText = nullptr;
};
