#include "theme/ui/elegant_table/elegant_table_body.h"

#include "theme/ui/elegant_table/elegant_table_row.h"
#include "theme/zoom_scope.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>

#include <algorithm>
#include <limits>
#include <vector>

namespace {
constexpr double kFallbackRowHeight = 56;
// Before the table is seen anywhere: this much of it is built, from the top.
constexpr double kUnseenExtent = 1000;
constexpr double kCacheFraction = 0.25;
} // namespace

ElegantTableBody::ElegantTableBody(QWidget* table, QList<Column> columns, RowSource rows,
                                   const QMarginsF& padding, double radius)
    : m_table(table)
    , m_columns(std::move(columns))
    , m_rows(std::move(rows))
    , m_padding(padding)
    , m_radius(radius)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_heights.fill(-1, m_rows.count);
}

void ElegantTableBody::setRows(RowSource rows)
{
    const bool wasShort = buildsAll();
    const int estimated = estimate();
    m_rows = std::move(rows);
    std::vector<int> gone;
    for (const auto& [index, built] : m_built) {
        if (!built.row || index >= m_rows.count || !m_rows.bind || !rebind(index, built)) {
            gone.push_back(index);
        }
    }
    for (const int index : gone) {
        drop(index);
    }
    m_heights.fill(-1, m_rows.count);
    m_dirty = true;
    // One remembered row keeps the average: the new rows count with it until measured.
    m_measuredSum = m_measuredCount > 0 ? estimated : 0;
    m_measuredCount = m_measuredCount > 0 ? 1 : 0;
    if (wasShort != buildsAll()) {
        watchAncestors();
    }
    relayout();
}

ElegantTableBody::~ElegantTableBody()
{
    for (const QPointer<QWidget>& w : m_watched) {
        if (w) {
            w->removeEventFilter(this);
        }
    }
}

QList<ElegantTableRow*> ElegantTableBody::builtRows() const
{
    QList<ElegantTableRow*> rows;
    for (const auto& [index, built] : m_built) {
        if (built.row) {
            rows.append(built.row);
        }
    }
    return rows;
}

ElegantTableRow* ElegantTableBody::rowWidget(int index) const
{
    const auto it = m_built.find(index);
    return it != m_built.end() ? it->second.row.data() : nullptr;
}

int ElegantTableBody::rowTop(int index) const
{
    int y = 0;
    for (int i = 0; i < std::min(index, rowCount()); ++i) {
        y += heightOf(i);
    }
    return y;
}

bool ElegantTableBody::buildsAll() const
{
    return rowCount() <= kElegantTableAllRowsBuilt;
}

ElegantTableRow* ElegantTableBody::build(int index)
{
    // The tap reads the rows of the moment: a row shown again for another item reports that one.
    auto* row = new ElegantTableRow(
        index % 2 == 1, QString(),
        [this, index] {
            // Copied first: the tap may give the table other rows.
            const auto onTap = m_rows.onTap;
            if (onTap) {
                onTap(index);
            }
        },
        this);
    dress(row, index);
    Built built;
    built.row = row;
    built.cells = new QHBoxLayout(row);
    for (int c = 0; c < m_columns.size(); ++c) {
        QWidget* cell = m_rows.cell ? m_rows.cell(m_table, index, c) : nullptr;
        built.cellWidgets.append(cell);
        const auto [box, stretch] =
            wrapElegantTableCell(cell, m_columns[c], false, this, &built.fixedBoxes);
        built.cells->addWidget(box, stretch);
    }
    applyMetrics(built);
    m_built[index] = std::move(built);
    return row;
}

void ElegantTableBody::dress(ElegantTableRow* row, int index)
{
    const QString label = m_rows.label ? m_rows.label(index) : QString();
    if (row->accessibleName() != label) {
        row->setAccessibleName(label);
    }
    row->setRadius(index == rowCount() - 1 ? CornerRadii{0, 0, m_radius, m_radius} : CornerRadii{});
}

bool ElegantTableBody::rebind(int index, const Built& built)
{
    // Its place keeps the zebra shading; a cell its source cannot bind ends the row.
    for (int c = 0; c < built.cellWidgets.size(); ++c) {
        if (!m_rows.bind(built.cellWidgets.at(c), index, c)) {
            return false;
        }
    }
    // The cells' size caches, up to the row's, are stale: cleared now, so that the row is
    // measured afresh at the next layout rather than after the posted layout requests.
    const QList<QWidget*> inside = built.row->findChildren<QWidget*>();
    for (QWidget* widget : inside) {
        widget->updateGeometry();
    }
    built.cells->invalidate();
    dress(built.row, index);
    return true;
}

void ElegantTableBody::applyMetrics(Built& built)
{
    built.cells->setContentsMargins(
        ZoomScope::pxi(this, m_padding.left()), ZoomScope::pxi(this, m_padding.top()),
        ZoomScope::pxi(this, m_padding.right()), ZoomScope::pxi(this, m_padding.bottom()));
    built.cells->setSpacing(ZoomScope::pxi(this, kElegantTableColumnGap));
    for (const auto& [box, width] : built.fixedBoxes) {
        box->setFixedWidth(ZoomScope::pxi(this, width));
    }
}

void ElegantTableBody::applyMetrics()
{
    for (auto& [index, built] : m_built) {
        if (built.row) {
            applyMetrics(built);
        }
    }
    // Measured again at the next layout.
    m_measuredWidth = -2;
    m_dirty = true;
    relayout();
}

void ElegantTableBody::drop(int index)
{
    const auto it = m_built.find(index);
    if (it == m_built.end()) {
        return;
    }
    QPointer<ElegantTableRow> row = it->second.row;
    m_built.erase(it);
    if (row) {
        row->hide();
        // Out of the table at once; deleted later: it may be the row whose tap is being handled.
        row->setParent(nullptr);
        row->deleteLater();
    }
}

void ElegantTableBody::dropAll()
{
    while (!m_built.empty()) {
        drop(m_built.begin()->first);
    }
}

int ElegantTableBody::estimate() const
{
    return m_measuredCount > 0 ? int(m_measuredSum / m_measuredCount)
                               : ZoomScope::pxi(this, kFallbackRowHeight);
}

int ElegantTableBody::heightOf(int index) const
{
    const int h = m_heights.value(index, -1);
    return h >= 0 ? h : estimate();
}

int ElegantTableBody::measure(QWidget* row) const
{
    row->ensurePolished();
    // Before the body has its width, the natural height stands in.
    const int h = m_measuredWidth > 0 && row->hasHeightForWidth()
                      ? row->heightForWidth(m_measuredWidth)
                      : row->sizeHint().height();
    return std::max({0, h, row->minimumHeight()});
}

void ElegantTableBody::remember(int index, int height)
{
    if (m_heights[index] >= 0) {
        m_measuredSum -= m_heights[index];
        --m_measuredCount;
    }
    m_heights[index] = height;
    m_measuredSum += height;
    ++m_measuredCount;
}

void ElegantTableBody::forgetHeights()
{
    m_heights.fill(-1);
    m_measuredSum = 0;
    m_measuredCount = 0;
}

std::pair<int, int> ElegantTableBody::band() const
{
    if (buildsAll()) {
        return {0, std::numeric_limits<int>::max()};
    }
    if (!isVisible()) {
        return {0, ZoomScope::pxi(this, kUnseenExtent)};
    }
    // The body's own rect cut by every ancestor's, each in body coordinates.
    QRect seen = rect();
    QPoint offset;
    const QWidget* w = this;
    while (!w->isWindow() && w->parentWidget()) {
        offset += w->pos();
        const QWidget* parent = w->parentWidget();
        seen &= QRect(-offset, parent->size());
        w = parent;
    }
    if (seen.isEmpty()) {
        return {0, 0};
    }
    const int cache = int(seen.height() * kCacheFraction);
    return {seen.top() - cache, seen.bottom() + 1 + cache};
}

void ElegantTableBody::relayout()
{
    if (m_inLayout) {
        m_layoutAgain = true;
        return;
    }
    const auto seen = band();
    if (!m_dirty && seen == m_laidOutBand && width() == m_laidOutWidth &&
        (isVisible() ? width() : -1) == m_measuredWidth) {
        return;
    }
    m_inLayout = true;
    int guard = 0;
    do {
        m_layoutAgain = false;
        m_dirty = false;
        m_laidOutWidth = width();
        const int w = isVisible() ? width() : -1;
        if (w != m_measuredWidth) {
            m_measuredWidth = w;
            // Measured again at the new width; rows never built keep the estimate.
            forgetHeights();
            for (const auto& [index, built] : m_built) {
                if (built.row) {
                    remember(index, measure(built.row));
                }
            }
        }
        m_laidOutBand = band();
        const auto [from, to] = m_laidOutBand;
        const QWidget* focus = QApplication::focusWidget();
        const int holding = focus && isAncestorOf(focus) ? indexHolding(focus) : -1;
        bool built = false;
        std::vector<int> gone;
        int y = 0;
        auto next = m_built.begin();
        for (int i = 0; i < rowCount(); ++i) {
            int h = heightOf(i);
            const bool near = y + h > from && y < to;
            while (next != m_built.end() && next->first < i) {
                ++next;
            }
            ElegantTableRow* row =
                next != m_built.end() && next->first == i ? next->second.row.data() : nullptr;
            if (near || i == holding) {
                if (!row) {
                    row = build(i);
                    built = true;
                    next = m_built.find(i);
                }
                if (m_heights[i] < 0) {
                    remember(i, measure(row));
                }
                h = m_heights[i];
                row->setGeometry(0, y, std::max(0, width()), h);
                if (!row->isVisibleTo(this)) {
                    row->show();
                }
            } else if (next != m_built.end() && next->first == i) {
                gone.push_back(i);
            }
            y += h;
        }
        for (const int index : gone) {
            drop(index);
        }
        if (built) {
            orderFocusChain();
        }
        if (y != m_total) {
            m_total = y;
            updateGeometry();
        }
    } while (m_layoutAgain && ++guard < 8);
    m_inLayout = false;
}

void ElegantTableBody::orderFocusChain()
{
    // The rows follow the body in row order, wherever each was made. The body takes no focus; it
    // is a tab stop only while it anchors the chain here (Qt orders tab stops only).
    const Qt::FocusPolicy policy = focusPolicy();
    setFocusPolicy(Qt::TabFocus);
    QWidget* previous = this;
    for (const auto& [index, built] : m_built) {
        ElegantTableRow* row = built.row;
        if (!row) {
            continue;
        }
        QWidget::setTabOrder(previous, row);
        // A row's own focusable cells (a menu button) follow it; the next row comes after them.
        QWidget* last = row;
        for (QWidget* inside = row->nextInFocusChain(); inside && row->isAncestorOf(inside);
             inside = inside->nextInFocusChain()) {
            last = inside;
        }
        previous = last;
    }
    setFocusPolicy(policy);
}

int ElegantTableBody::indexHolding(const QWidget* widget) const
{
    for (const auto& [index, built] : m_built) {
        if (built.row && (built.row == widget || built.row->isAncestorOf(widget))) {
            return index;
        }
    }
    return -1;
}

bool ElegantTableBody::focusNextPrevChild(bool next)
{
    const QWidget* focus = QApplication::focusWidget();
    const int at = focus ? indexHolding(focus) : -1;
    const int neighbour = at + (next ? 1 : -1);
    if (at >= 0 && neighbour >= 0 && neighbour < rowCount() && !rowWidget(neighbour)) {
        ElegantTableRow* row = build(neighbour);
        remember(neighbour, measure(row));
        row->setGeometry(0, rowTop(neighbour), std::max(0, width()), m_heights[neighbour]);
        row->show();
        orderFocusChain();
    }
    // The ancestors go on: a scroll area brings the row taking the focus into view.
    return QWidget::focusNextPrevChild(next);
}

QSize ElegantTableBody::sizeHint() const
{
    return {0, m_total};
}

QSize ElegantTableBody::minimumSizeHint() const
{
    return {0, m_total};
}

void ElegantTableBody::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ElegantTableBody::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The layout around placed the body after its ancestors told of their own change.
    relayout();
}

void ElegantTableBody::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    watchAncestors();
    relayout();
}

void ElegantTableBody::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        watchAncestors();
    }
    QWidget::changeEvent(event);
}

void ElegantTableBody::watchAncestors()
{
    for (const QPointer<QWidget>& w : m_watched) {
        if (w) {
            w->removeEventFilter(this);
        }
    }
    m_watched.clear();
    if (buildsAll()) {
        return;
    }
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
        if (w->isWindow()) {
            break;
        }
    }
}

bool ElegantTableBody::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        // A scroll area moves its content; a layout pass resizes the boxes around the table.
        relayout();
        break;
    case QEvent::ParentChange:
        watchAncestors();
        relayout();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
