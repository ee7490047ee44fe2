#pragma once

#include "theme/keld_palette.h"
#include "theme/ui/elegant_table/table_column.h"

#include <QList>
#include <QMarginsF>

#include <functional>
#include <utility>
#include <optional>

class ElegantTableHeaderCell;
class ElegantTableRow;
class QHBoxLayout;
class QVBoxLayout;

// The row-type-free part of ElegantTable<T> (theme/ui/elegant_table/elegant_table.h): a card
// (no padding, standard elevation, radius 6) holding the header row and one row per item. Use
// ElegantTable<T>; this base exists because a QObject cannot be a template.
class ElegantTableBase : public QWidget {
    Q_OBJECT
public:
    using SortChanged = std::function<void(std::optional<ElegantTableSort> sort)>;

    static constexpr double kColumnGap = 12;
    static constexpr QRgb kEmptyTextColor = KeldPalette::sand600;

    struct Column {
        QString label;
        bool sortable = false;
        ElegantColumnSize size;
        Qt::Alignment align = Qt::AlignLeft;
    };
    struct Row {
        // Builds the cell of column `column`; the context is the table.
        std::function<QWidget*(QWidget* context, int column)> cell;
        QString label;
        std::function<void()> onTap;
    };

    // The sort that a tap on column `columnIndex` reports (nextElegantTableSort).
    [[nodiscard]] static std::optional<ElegantTableSort>
    nextSort(int columnIndex, const std::optional<ElegantTableSort>& current)
    {
        return nextElegantTableSort(columnIndex, current);
    }

    [[nodiscard]] QList<ElegantTableHeaderCell*> headerCells() const { return m_headerCells; }
    [[nodiscard]] QList<ElegantTableRow*> rows() const { return m_rows; }
    // The "Nothing to show yet." text while there are no rows, else null.
    [[nodiscard]] QWidget* emptyText() const { return m_emptyText; }

protected:
    ElegantTableBase(QList<Column> columns, QList<Row> rows, std::optional<ElegantTableSort> sort,
                     SortChanged onSortChanged, const QMarginsF& padding, QWidget* parent);

    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();

    QMarginsF m_padding;
    // The header row and every body row: padding and column gap follow the zoom.
    QList<QHBoxLayout*> m_cellRows;
    QList<std::pair<QWidget*, double>> m_fixedBoxes;
    QVBoxLayout* m_emptyHolder = nullptr;
    QList<ElegantTableHeaderCell*> m_headerCells;
    QList<ElegantTableRow*> m_rows;
    QWidget* m_emptyText = nullptr;
};
