#include "theme/ui/elegant_table/elegant_table_base.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant_table/elegant_table_body.h"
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

} // namespace

ElegantTableBase::ElegantTableBase(QList<Column> columns, QList<Row> rows,
                                   std::optional<ElegantTableSort> sort, SortChanged onSortChanged,
                                   const QMarginsF& padding, QWidget* parent)
    : ElegantTableBase(std::move(columns), RowSource::of(std::move(rows)), sort,
                       std::move(onSortChanged), padding, parent)
{
}

ElegantTableBase::ElegantTableBase(QList<Column> columns, RowSource rows,
                                   std::optional<ElegantTableSort> sort, SortChanged onSortChanged,
                                   const QMarginsF& padding, QWidget* parent)
    : QWidget(parent)
    , m_columns(std::move(columns))
    , m_padding(padding)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new ElegantCard;
    card->setPadding(QMarginsF());
    card->setElevation(ElegantElevation::standard);
    card->setRadius(kElegantTableRadius);
    outer->addWidget(card);
    m_column = card->bodyLayout();
    m_column->setSpacing(0);

    auto* header = new HeaderStrip;
    m_headerRow = new QHBoxLayout(header);
    for (int i = 0; i < m_columns.size(); ++i) {
        auto* cell = new ElegantTableHeaderCell(m_columns[i].label, i, m_columns[i].sortable,
                                                m_columns[i].align, sort, onSortChanged);
        m_headerCells.append(cell);
        const auto [box, stretch] =
            wrapElegantTableCell(cell, m_columns[i], true, this, &m_fixedBoxes);
        m_headerRow->addWidget(box, stretch);
    }
    m_column->addWidget(header);

    if (rows.count <= 0) {
        showEmptyText();
    } else {
        m_body =
            new ElegantTableBody(this, m_columns, std::move(rows), padding, kElegantTableRadius);
        m_column->addWidget(m_body);
    }
    applyMetrics();
}

void ElegantTableBase::showEmptyText()
{
    auto* empty =
        new StyledTextLabel(QStringLiteral("Nothing to show yet."), AppTheme::bodyMedium,
                            [](const QWidget*) { return AppTheme::color(kEmptyTextColor); });
    empty->setAlignment(Qt::AlignHCenter);
    m_emptyText = empty;
    auto* holder = new QWidget;
    m_emptyHolder = new QVBoxLayout(holder);
    m_emptyHolder->addWidget(empty);
    m_column->addWidget(holder);
}

void ElegantTableBase::replaceRows(RowSource rows, std::optional<ElegantTableSort> sort)
{
    for (ElegantTableHeaderCell* cell : std::as_const(m_headerCells)) {
        cell->setSort(sort);
    }
    if (rows.count <= 0) {
        if (m_body) {
            // Later: the body may hold the row whose tap got here.
            m_body->hide();
            m_body->deleteLater();
            m_body = nullptr;
        }
        if (!m_emptyHolder) {
            showEmptyText();
            applyMetrics();
        }
        return;
    }
    if (m_emptyHolder) {
        QWidget* holder = m_emptyHolder->parentWidget();
        holder->hide();
        holder->deleteLater();
        m_emptyHolder = nullptr;
        m_emptyText = nullptr;
    }
    if (m_body) {
        m_body->setRows(std::move(rows));
        return;
    }
    m_body = new ElegantTableBody(this, m_columns, std::move(rows), m_padding, kElegantTableRadius);
    m_column->addWidget(m_body);
    m_body->relayout();
}

QList<ElegantTableRow*> ElegantTableBase::rows() const
{
    return m_body ? m_body->builtRows() : QList<ElegantTableRow*>();
}

int ElegantTableBase::rowCount() const
{
    return m_body ? m_body->rowCount() : 0;
}

ElegantTableRow* ElegantTableBase::rowWidget(int index) const
{
    return m_body ? m_body->rowWidget(index) : nullptr;
}

void ElegantTableBase::layoutRowsNow()
{
    if (m_body) {
        m_body->relayout();
    }
}

void ElegantTableBase::applyMetrics()
{
    const QMargins padding = scaled(this, m_padding);
    const int gap = ZoomScope::pxi(this, kColumnGap);
    m_headerRow->setContentsMargins(padding);
    m_headerRow->setSpacing(gap);
    for (const auto& [box, width] : m_fixedBoxes) {
        box->setFixedWidth(ZoomScope::pxi(this, width));
    }
    if (m_emptyHolder) {
        m_emptyHolder->setContentsMargins(scaled(this, QMarginsF(16, 24, 16, 24)));
    }
    // The rows were built at the zoom of their time; at another they take the new metrics.
    const double zoom = ZoomScope::of(this);
    if (m_body && zoom != m_builtZoom) {
        m_body->applyMetrics();
    }
    m_builtZoom = zoom;
}
void ElegantTableBase::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}
