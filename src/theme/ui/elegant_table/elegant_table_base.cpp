#include "theme/ui/elegant_table/elegant_table_base.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant_table/elegant_table_header_cell.h"
#include "theme/ui/elegant_table/elegant_table_row.h"
#include "theme/ui/rounded_path.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr double kElegantTableRadius = 6;
constexpr double kHeaderOverlay = 0.04;

QMargins scaled(const QWidget* context, const QMarginsF& m)
{
    return {ZoomScope::pxi(context, m.left()), ZoomScope::pxi(context, m.top()),
            ZoomScope::pxi(context, m.right()), ZoomScope::pxi(context, m.bottom())};
}

// The header strip: subtleOverlay at 0.04, top corners rounded.
class HeaderStrip final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(
            roundedRectPath(rect(), CornerRadii::top(ZoomScope::px(this, kElegantTableRadius))),
            AppTheme::subtleOverlay(this, kHeaderOverlay));
    }
};

// Wraps a cell by its column's width rule and alignment; returns the widget and its stretch.
std::pair<QWidget*, int> wrapCell(QWidget* cell, const ElegantTableBase::Column& column,
                                  bool header, QList<std::pair<QWidget*, double>>& fixedBoxes)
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
        fixedBoxes.append({box, fixed->width});
    } else if (const auto* flex = std::get_if<ElegantColumnSizeFlex>(&column.size)) {
        box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        stretch = std::max(1, flex->flex);
    } else {
        box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
    return {box, stretch};
}
} // namespace

ElegantTableBase::ElegantTableBase(QList<Column> columns, QList<Row> rows,
                                   std::optional<ElegantTableSort> sort, SortChanged onSortChanged,
                                   const QMarginsF& padding, QWidget* parent)
    : QWidget(parent)
    , m_padding(padding)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new ElegantCard;
    card->setPadding(QMarginsF());
    card->setElevation(ElegantElevation::standard);
    card->setRadius(kElegantTableRadius);
    outer->addWidget(card);
    QVBoxLayout* column = card->bodyLayout();
    column->setSpacing(0);

    auto* header = new HeaderStrip;
    auto* headerRow = new QHBoxLayout(header);
    m_cellRows.append(headerRow);
    for (int i = 0; i < columns.size(); ++i) {
        auto* cell = new ElegantTableHeaderCell(columns[i].label, i, columns[i].sortable,
                                                columns[i].align, sort, onSortChanged);
        m_headerCells.append(cell);
        const auto [box, stretch] = wrapCell(cell, columns[i], true, m_fixedBoxes);
        headerRow->addWidget(box, stretch);
    }
    column->addWidget(header);

    if (rows.isEmpty()) {
        auto* empty =
            new StyledTextLabel(QStringLiteral("Nothing to show yet."), AppTheme::bodyMedium,
                                [](const QWidget*) { return AppTheme::color(kEmptyTextColor); });
        empty->setAlignment(Qt::AlignHCenter);
        m_emptyText = empty;
        auto* holder = new QWidget;
        m_emptyHolder = new QVBoxLayout(holder);
        m_emptyHolder->addWidget(empty);
        column->addWidget(holder);
        applyMetrics();
        return;
    }
    for (int r = 0; r < rows.size(); ++r) {
        auto* row = new ElegantTableRow(r % 2 == 1, rows[r].label, rows[r].onTap);
        if (r == rows.size() - 1) {
            row->setRadius({0, 0, kElegantTableRadius, kElegantTableRadius});
        }
        auto* cells = new QHBoxLayout(row);
        m_cellRows.append(cells);
        for (int c = 0; c < columns.size(); ++c) {
            QWidget* cell = rows[r].cell ? rows[r].cell(this, c) : nullptr;
            const auto [box, stretch] = wrapCell(cell, columns[c], false, m_fixedBoxes);
            cells->addWidget(box, stretch);
        }
        m_rows.append(row);
        column->addWidget(row);
    }
    applyMetrics();
}

void ElegantTableBase::applyMetrics()
{
    const QMargins padding = scaled(this, m_padding);
    const int gap = ZoomScope::pxi(this, kColumnGap);
    for (QHBoxLayout* row : m_cellRows) {
        row->setContentsMargins(padding);
        row->setSpacing(gap);
    }
    for (const auto& [box, width] : m_fixedBoxes) {
        box->setFixedWidth(ZoomScope::pxi(this, width));
    }
    if (m_emptyHolder) {
        m_emptyHolder->setContentsMargins(scaled(this, QMarginsF(16, 24, 16, 24)));
    }
}

void ElegantTableBase::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}
