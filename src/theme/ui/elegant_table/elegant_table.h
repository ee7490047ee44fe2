#pragma once

#include "theme/ui/elegant_table/elegant_table_base.h"

#include <utility>

// The program's data table over items of type T: a header of column titles, one row per item in
// the given order (zebra shading from the second row, a hover wash, a tap per row), and sortable
// columns whose header cycles the sort. The table never reorders its rows: onSortChanged tells
// the owner the new sort, and the owner builds a new table with its rows sorted. All rows are
// built at once: meant for short lists.
template <class T> class ElegantTable final : public ElegantTableBase {
public:
    struct Options {
        QList<T> rows;
        QList<ElegantTableColumn<T>> columns;
        std::optional<ElegantTableSort> sort;
        SortChanged onSortChanged;
        // Required.
        std::function<void(const T& item)> onRowTap;
        std::function<QString(const T& item)> rowLabel;
        QMarginsF padding{16, 12, 16, 12};
    };

    explicit ElegantTable(const Options& options, QWidget* parent = nullptr)
        : ElegantTableBase(eraseColumns(options.columns), eraseRows(options), options.sort,
                           options.onSortChanged, options.padding, parent)
    {
    }

private:
    static QList<Column> eraseColumns(const QList<ElegantTableColumn<T>>& columns)
    {
        QList<Column> erased;
        for (const ElegantTableColumn<T>& c : columns) {
            erased.append(Column{c.label, bool(c.sortValue), c.size, c.align});
        }
        return erased;
    }
    static QList<Row> eraseRows(const Options& options)
    {
        QList<Row> erased;
        for (const T& item : options.rows) {
            const auto columns = options.columns;
            erased.append(Row{
                [columns, item](QWidget* context, int column) -> QWidget* {
                    const auto& builder = columns.at(column).cellBuilder;
                    return builder ? builder(context, item) : nullptr;
                },
                options.rowLabel ? options.rowLabel(item) : QString(),
                [onRowTap = options.onRowTap, item] {
                    if (onRowTap) {
                        onRowTap(item);
                    }
                },
            });
        }
        return erased;
    }
};
