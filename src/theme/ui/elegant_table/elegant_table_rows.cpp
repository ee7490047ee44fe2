#include "theme/ui/elegant_table/elegant_table_rows.h"

#include "theme/zoom_scope.h"

#include <QHBoxLayout>

#include <algorithm>

ElegantTableRowSource ElegantTableRowSource::of(QList<ElegantTableRowData> rows)
{
    ElegantTableRowSource source;
    source.count = int(rows.size());
    source.cell = [rows](QWidget* context, int row, int column) -> QWidget* {
        const auto& cell = rows.at(row).cell;
        return cell ? cell(context, column) : nullptr;
    };
    source.label = [rows](int row) { return rows.at(row).label; };
    source.onTap = [rows](int row) {
        // Copied first: the tap may replace the table and its rows.
        const auto onTap = rows.at(row).onTap;
        if (onTap) {
            onTap();
        }
    };
    return source;
}

std::pair<QWidget*, int> wrapElegantTableCell(QWidget* cell, const ElegantTableColumnInfo& column,
                                              bool header, const QWidget* context,
                                              QList<std::pair<QWidget*, double>>* fixedBoxes)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (cell) {
        const Qt::Alignment h = column.align & Qt::AlignHorizontal_Mask;
        // A header cell places its own title and glyph; it fills its slot.
        layout->addWidget(cell, header ? 1 : 0,
                          header ? Qt::Alignment(Qt::AlignVCenter) : (h | Qt::AlignVCenter));
    }
    int stretch = 0;
    if (const auto* fixed = std::get_if<ElegantColumnSizeFixed>(&column.size)) {
        box->setFixedWidth(ZoomScope::pxi(context, fixed->width));
        if (fixedBoxes) {
            fixedBoxes->append({box, fixed->width});
        }
    } else if (const auto* flex = std::get_if<ElegantColumnSizeFlex>(&column.size)) {
        box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        stretch = std::max(1, flex->flex);
    } else {
        box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
    return {box, stretch};
}
