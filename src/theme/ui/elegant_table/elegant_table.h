#pragma once

#include "theme/ui/elegant_table/elegant_table_base.h"

#include <algorithm>
#include <utility>

// The program's data table over items of type T: a header of column titles, one row per item in
// the given order (zebra shading from the second row, a hover wash, a tap per row), and sortable
// columns whose header cycles the sort. The table never reorders its rows: onSortChanged tells
// the owner the new sort, and the owner builds a new table with its rows sorted, or hands this
// one the sorted rows with setRows. A long table builds only the rows near the view
// (ElegantTableBase), so building one, or giving it new rows, costs the rows on screen, not the
// list's length. When every column has a cellBinder, new rows show in the row widgets already
// built (a re-sort changes their texts, not their widgets).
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
        : ElegantTableBase(eraseColumns(options.columns), source(options, options.rows),
                           options.sort, options.onSortChanged, options.padding, parent)
        , m_options(options)
    {
        m_options.rows.clear();
    }

    // These rows, in this order, in place of the shown ones, and the sort the header shows; the
    // columns, taps and labels stay as given.
    void setRows(QList<T> rows, std::optional<ElegantTableSort> sort)
    {
        replaceRows(source(m_options, std::move(rows)), sort);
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
    // The rows are read when a row is built: nothing is made per item up front.
    static RowSource source(const Options& options, QList<T> rows)
    {
        RowSource erased;
        erased.count = int(rows.size());
        erased.cell = [columns = options.columns, rows](QWidget* context, int row,
                                                        int column) -> QWidget* {
            const auto& builder = columns.at(column).cellBuilder;
            return builder ? builder(context, rows.at(row)) : nullptr;
        };
        const bool bindsAll =
            !options.columns.isEmpty() &&
            std::all_of(options.columns.begin(), options.columns.end(),
                        [](const ElegantTableColumn<T>& c) { return bool(c.cellBinder); });
        if (bindsAll) {
            erased.bind = [columns = options.columns, rows](QWidget* cell, int row, int column) {
                return cell && columns.at(column).cellBinder(cell, rows.at(row));
            };
        }
        erased.label = [rowLabel = options.rowLabel, rows](int row) {
            return rowLabel ? rowLabel(rows.at(row)) : QString();
        };
        erased.onTap = [onRowTap = options.onRowTap, rows](int row) {
            // Copied first: the tap may replace the table and its rows.
            const T item = rows.at(row);
            const auto report = onRowTap;
            if (report) {
                report(item);
            }
        };
        return erased;
    }

    Options m_options;
};
