#pragma once

#include "theme/ui/elegant_table/table_column.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

// The row-type-free model ElegantTable<T> hands its base and body: a column's title, sort flag,
// width rule and alignment; the rows as the body asks for them, one at a time.

// The gap between columns, in logical pixels.
inline constexpr double kElegantTableColumnGap = 12;
// A table of up to this many rows builds every row at once (ElegantTableBase).
inline constexpr int kElegantTableAllRowsBuilt = 50;

struct ElegantTableColumnInfo {
    QString label;
    bool sortable = false;
    ElegantColumnSize size;
    Qt::Alignment align = Qt::AlignLeft;
};

// One row built up front.
struct ElegantTableRowData {
    // Builds the cell of column `column`; the context is the table.
    std::function<QWidget*(QWidget* context, int column)> cell;
    QString label;
    std::function<void()> onTap;
};

struct ElegantTableRowSource {
    int count = 0;
    // Builds the cell of row `row` in column `column`; the context is the table.
    std::function<QWidget*(QWidget* context, int row, int column)> cell;
    std::function<QString(int row)> label;
    std::function<void(int row)> onTap;
    // Shows row `row` in a cell built for another row (column `column`); false when it cannot.
    // None: every cell is built afresh.
    std::function<bool(QWidget* cell, int row, int column)> bind;

    [[nodiscard]] static ElegantTableRowSource of(QList<ElegantTableRowData> rows);
};

// Wraps a cell by its column's width rule and alignment (a fixed width at the zoom of `context`,
// listed in `fixedBoxes` when given); returns the box and its stretch.
std::pair<QWidget*, int> wrapElegantTableCell(QWidget* cell, const ElegantTableColumnInfo& column,
                                              bool header, const QWidget* context,
                                              QList<std::pair<QWidget*, double>>* fixedBoxes);
