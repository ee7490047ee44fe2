#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

// The column model of ElegantTable.

enum class ElegantSortDirection { ascending, descending };

// Which column is sorted and how; an absent sort means none is.
struct ElegantTableSort {
    int columnIndex = 0;
    ElegantSortDirection direction = ElegantSortDirection::descending;

    [[nodiscard]] bool operator==(const ElegantTableSort&) const = default;
};

// The sort that a tap on column `columnIndex` reports: none → descending → ascending → none;
// a tap on a column other than the sorted one starts it at descending.
[[nodiscard]] inline std::optional<ElegantTableSort>
nextElegantTableSort(int columnIndex, const std::optional<ElegantTableSort>& current)
{
    const bool onThis = current && current->columnIndex == columnIndex;
    if (!onThis) {
        return ElegantTableSort{columnIndex, ElegantSortDirection::descending};
    }
    if (current->direction == ElegantSortDirection::descending) {
        return ElegantTableSort{columnIndex, ElegantSortDirection::ascending};
    }
    return std::nullopt;
}

// A column as wide as each of its cells' own natural width (cells measured one by one).
struct ElegantColumnSizeContent {
    [[nodiscard]] bool operator==(const ElegantColumnSizeContent&) const = default;
};
// A column of exactly `width` logical pixels.
struct ElegantColumnSizeFixed {
    double width = 0;
    [[nodiscard]] bool operator==(const ElegantColumnSizeFixed&) const = default;
};
// A share of the width left over, in proportion to `flex`.
struct ElegantColumnSizeFlex {
    int flex = 1;
    [[nodiscard]] bool operator==(const ElegantColumnSizeFlex&) const = default;
};
using ElegantColumnSize =
    std::variant<ElegantColumnSizeContent, ElegantColumnSizeFixed, ElegantColumnSizeFlex>;

// One column over rows of type T. A column with a sortValue is sortable: its header cell cycles
// the sort; the table never sorts, the owner does.
template <class T> struct ElegantTableColumn {
    // The cell of this column for a row item; the context is the table.
    using CellBuilder = std::function<QWidget*(QWidget* context, const T& item)>;
    // A comparable value for a row item, or nothing.
    using SortValue = std::function<std::optional<QVariant>(const T& item)>;
    // Shows another item in a cell that cellBuilder made; false when the cell cannot show it
    // (its row is then built again).
    using CellBinder = std::function<bool(QWidget* cell, const T& item)>;

    QString label;
    CellBuilder cellBuilder;
    SortValue sortValue;
    ElegantColumnSize size = ElegantColumnSizeFlex{1};
    Qt::Alignment align = Qt::AlignLeft;
    // With a binder on every column, new rows reuse the rows built for the old ones.
    CellBinder cellBinder;
};
