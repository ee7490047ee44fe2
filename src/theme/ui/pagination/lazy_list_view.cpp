#include "theme/ui/pagination/lazy_list_view.h"

#include "theme/app_theme.h"
#include "theme/ui/pagination/pull_to_refresh.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <exception>

namespace {
constexpr double kSingleStep = 24;

QMargins scaledMargins(const QWidget* context, const QMarginsF& m)
{
    return {ZoomScope::pxi(context, m.left()), ZoomScope::pxi(context, m.top()),
            ZoomScope::pxi(context, m.right()), ZoomScope::pxi(context, m.bottom())};
}
} // namespace

LazyListView::LazyListView(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_pull(new PullToRefresh(this))
{
    ThemedScrollBar::install(this);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
}

LazyListView::~LazyListView() = default;

void LazyListView::setRowBuilder(RowBuilder builder)
{
    m_builder = std::move(builder);
    resetRows(m_count);
}

void LazyListView::setRowCount(int count)
{
    count = std::max(0, count);
    for (const int index : builtRows()) {
        if (index >= count) {
            dropRow(index);
        }
    }
    for (int i = count; i < m_heights.size(); ++i) {
        if (m_heights[i] >= 0) {
            m_measuredSum -= m_heights[i];
            --m_measuredCount;
        }
    }
    m_heights.resize(count, -1);
    m_count = count;
    relayout();
}

void LazyListView::resetRows(int count)
{
    for (const int index : builtRows()) {
        dropRow(index);
    }
    m_heights.clear();
    m_measuredSum = 0;
    m_measuredCount = 0;
    m_count = 0;
    verticalScrollBar()->setValue(0);
    setRowCount(count);
}

void LazyListView::rebuildRow(int index)
{
    if (index < 0 || index >= m_count) {
        return;
    }
    dropRow(index);
    if (m_heights[index] >= 0) {
        m_measuredSum -= m_heights[index];
        --m_measuredCount;
        m_heights[index] = -1;
    }
    relayout();
}

void LazyListView::replaceRows(int from, int removed, int inserted)
{
    from = std::clamp(from, 0, m_count);
    removed = std::clamp(removed, 0, m_count - from);
    inserted = std::max(0, inserted);
    QHash<int, QPointer<QWidget>> moved;
    for (const int index : builtRows()) {
        if (index >= from && index < from + removed) {
            dropRow(index);
        } else if (index >= from + removed) {
            moved.insert(index - removed + inserted, m_rows.take(index));
        }
    }
    for (auto it = moved.constBegin(); it != moved.constEnd(); ++it) {
        m_rows.insert(it.key(), it.value());
    }
    for (int i = from; i < from + removed; ++i) {
        if (m_heights[i] >= 0) {
            m_measuredSum -= m_heights[i];
            --m_measuredCount;
        }
    }
    m_heights.remove(from, removed);
    m_heights.insert(from, inserted, -1);
    m_count += inserted - removed;
    relayout();
}

void LazyListView::setPadding(const QMarginsF& padding)
{
    m_padding = padding;
    relayout();
}

void LazyListView::setBandRule(BandRule rule)
{
    m_bandRule = std::move(rule);
    relayout();
}

void LazyListView::setScrollable(bool scrollable)
{
    m_scrollable = scrollable;
    setVerticalScrollBarPolicy(scrollable ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (!scrollable) {
        verticalScrollBar()->setValue(0);
    }
    relayout();
}

void LazyListView::setBackdrop(BackdropColor color)
{
    m_backdrop = std::move(color);
    // Opaque, a scroll of the view is a copy of its pixels (see scrollContentsBy).
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, bool(m_backdrop));
    viewport()->update();
}

void LazyListView::setOnRefresh(RefreshAction action)
{
    m_pull->setAction(std::move(action));
}

bool LazyListView::isRefreshing() const
{
    return m_pull->isRefreshing();
}

void LazyListView::triggerRefresh()
{
    if (m_scrollable) {
        m_pull->trigger();
    }
}

QList<int> LazyListView::builtRows() const
{
    QList<int> rows = m_rows.keys();
    std::sort(rows.begin(), rows.end());
    return rows;
}

QRect LazyListView::rowBox(int index) const
{
    if (index < 0 || index >= m_count) {
        return {};
    }
    const QMargins pad = scaledMargins(this, m_padding);
    int y = pad.top();
    for (int i = 0; i < index; ++i) {
        y += heightOf(i);
    }
    const int w = boxWidth();
    const double available = std::max(0, viewport()->width() - pad.left() - pad.right());
    return {pad.left() + int((available - w) / 2), y, w, heightOf(index)};
}

double LazyListView::scrollOffset() const
{
    return verticalScrollBar()->value();
}

double LazyListView::maxScrollExtent() const
{
    return verticalScrollBar()->maximum();
}

void LazyListView::scrollToOffset(double offset)
{
    verticalScrollBar()->setValue(int(offset));
}

void LazyListView::scrollToRow(int index)
{
    scrollToOffset(rowBox(index).top());
}

void LazyListView::layoutNow()
{
    relayout();
}

QSize LazyListView::sizeHint() const
{
    return {ZoomScope::pxi(this, 360), ZoomScope::pxi(this, 480)};
}

QSize LazyListView::minimumSizeHint() const
{
    return {0, 0};
}

void LazyListView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_pull->place();
    relayout();
}

void LazyListView::paintEvent(QPaintEvent* event)
{
    if (!m_backdrop) {
        return;
    }
    QPainter painter(viewport());
    painter.fillRect(event->rect(), m_backdrop(viewport()));
}

void LazyListView::scrollContentsBy(int dx, int dy)
{
    // Moves the rows with what they painted: on an opaque view only the strip scrolled in is
    // painted again (else all of it). The rows are then where relayout() places them.
    viewport()->scroll(dx, dy);
    relayout();
    Q_EMIT scrolled(scrollOffset(), maxScrollExtent());
}

void LazyListView::wheelEvent(QWheelEvent* event)
{
    if (!m_scrollable) {
        event->ignore();
        return;
    }
    if (verticalScrollBar()->value() == verticalScrollBar()->minimum() && m_pull->pull(event)) {
        event->accept();
        return;
    }
    m_pull->reset();
    QAbstractScrollArea::wheelEvent(event);
}

void LazyListView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        m_measuredWidth = -1;
        m_pull->place();
        relayout();
    }
    QAbstractScrollArea::changeEvent(event);
}

void LazyListView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    relayout();
}

bool LazyListView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest && !m_inLayout) {
        // A row whose content changed its height is measured again.
        for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it) {
            if (it.value() == watched) {
                const int index = it.key();
                const int h = measure(it.value(), boxWidth());
                if (index < m_heights.size() && h != m_heights[index]) {
                    if (m_heights[index] >= 0) {
                        m_measuredSum -= m_heights[index];
                        --m_measuredCount;
                    }
                    m_heights[index] = h;
                    m_measuredSum += h;
                    ++m_measuredCount;
                    scheduleLayout();
                }
                break;
            }
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool LazyListView::focusNextPrevChild(bool next)
{
    const bool moved = QAbstractScrollArea::focusNextPrevChild(next);
    QWidget* focused = QApplication::focusWidget();
    // A row taken away while it has the focus hands it on through here too: that must not
    // scroll the list back to where the focus went.
    if (m_dropping || !moved || !focused || !viewport()->isAncestorOf(focused)) {
        return moved;
    }
    for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it) {
        if (it.value() && (it.value() == focused || it.value()->isAncestorOf(focused))) {
            const QRect box = rowBox(it.key());
            const int top = verticalScrollBar()->value();
            const int bottom = top + viewport()->height();
            if (box.top() < top) {
                scrollToOffset(box.top());
            } else if (box.bottom() > bottom) {
                scrollToOffset(std::min(box.top(), box.bottom() - viewport()->height()));
            }
            break;
        }
    }
    return moved;
}

void LazyListView::orderFocusChain()
{
    QWidget* previous = nullptr;
    for (const int index : builtRows()) {
        QWidget* row = m_rows.value(index);
        if (!row) {
            continue;
        }
        if (previous) {
            QWidget::setTabOrder(previous, row);
        }
        previous = row;
    }
}

void LazyListView::scheduleLayout()
{
    if (m_layoutPending) {
        return;
    }
    m_layoutPending = true;
    QTimer::singleShot(0, this, [this] {
        m_layoutPending = false;
        relayout();
    });
}

int LazyListView::boxWidth() const
{
    const QMargins pad = scaledMargins(this, m_padding);
    const double available = std::max(0, viewport()->width() - pad.left() - pad.right());
    const double box = m_bandRule ? std::min(available, m_bandRule(available)) : available;
    return std::max(0, int(box));
}

int LazyListView::estimate() const
{
    return m_measuredCount > 0 ? int(m_measuredSum / m_measuredCount)
                               : ZoomScope::pxi(this, kFallbackRowHeight);
}

int LazyListView::heightOf(int index) const
{
    const int h = m_heights.value(index, -1);
    return h >= 0 ? h : estimate();
}

int LazyListView::measure(QWidget* row, int width) const
{
    row->ensurePolished();
    const int h = row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
    return std::max({0, h, row->minimumHeight()});
}

void LazyListView::dropRow(int index)
{
    QPointer<QWidget> row = m_rows.take(index);
    if (row) {
        row->removeEventFilter(this);
        m_dropping = true;
        row->hide();
        m_dropping = false;
        // Later: the row may be the one whose tap is being handled.
        row->deleteLater();
    }
}

void LazyListView::relayout()
{
    if (m_inLayout) {
        m_layoutAgain = true;
        return;
    }
    m_inLayout = true;
    int guard = 0;
    do {
        m_layoutAgain = false;
        const int w = boxWidth();
        if (w != m_measuredWidth) {
            m_heights.fill(-1);
            m_measuredSum = 0;
            m_measuredCount = 0;
            m_measuredWidth = w;
        }
        const QMargins pad = scaledMargins(this, m_padding);
        const int vh = viewport()->height();
        const double available = std::max(0, viewport()->width() - pad.left() - pad.right());
        const int x = pad.left() + int((available - w) / 2);
        const int scrollY = m_scrollable ? verticalScrollBar()->value() : 0;
        const int cache = int(vh * kCacheExtentFraction);
        const int from = scrollY - cache;
        const int to = scrollY + vh + cache;
        QSet<int> keep;
        bool built = false;
        int y = pad.top();
        for (int i = 0; i < m_count; ++i) {
            int h = heightOf(i);
            if (y + h >= from && y <= to && m_builder) {
                QPointer<QWidget> row = m_rows.value(i);
                if (!row) {
                    row = m_builder(i);
                    if (row) {
                        row->setParent(viewport());
                        row->installEventFilter(this);
                        m_rows.insert(i, row);
                        built = true;
                    }
                }
                if (row) {
                    if (m_heights[i] < 0) {
                        h = measure(row, w);
                        m_heights[i] = h;
                        m_measuredSum += h;
                        ++m_measuredCount;
                    } else {
                        h = m_heights[i];
                    }
                    row->setGeometry(x, y - scrollY, w, h);
                    row->show();
                    keep.insert(i);
                }
            }
            y += h;
        }
        for (const int index : builtRows()) {
            if (!keep.contains(index)) {
                dropRow(index);
            }
        }
        if (built && m_rows.size() > 1) {
            orderFocusChain();
        }
        const int total = y + pad.bottom();
        QScrollBar* bar = verticalScrollBar();
        bar->setPageStep(std::max(1, vh));
        bar->setSingleStep(ZoomScope::pxi(this, kSingleStep));
        bar->setRange(0, m_scrollable ? std::max(0, total - vh) : 0);
    } while (m_layoutAgain && ++guard < 8);
    m_inLayout = false;
}
