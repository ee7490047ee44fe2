#include "theme/ui/centered_flow_layout.h"

#include "theme/zoom_scope.h"

#include <QWidget>

#include <algorithm>

CenteredFlowLayout::CenteredFlowLayout(QWidget* parent, double spacing, double runSpacing)
    : QLayout(parent)
    , m_spacing(spacing)
    , m_runSpacing(runSpacing)
{
}

CenteredFlowLayout::~CenteredFlowLayout()
{
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void CenteredFlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* CenteredFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size()) {
        return nullptr;
    }
    return m_items.takeAt(index);
}

int CenteredFlowLayout::hSpace() const
{
    return ZoomScope::pxi(parentWidget(), m_spacing);
}

int CenteredFlowLayout::vSpace() const
{
    return ZoomScope::pxi(parentWidget(), m_runSpacing);
}

int CenteredFlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

void CenteredFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

QSize CenteredFlowLayout::sizeHint() const
{
    int w = 0;
    int h = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize s = item->sizeHint();
        w += (w > 0 ? hSpace() : 0) + s.width();
        h = std::max(h, s.height());
    }
    const QMargins m = contentsMargins();
    return {w + m.left() + m.right(), h + m.top() + m.bottom()};
}

QSize CenteredFlowLayout::minimumSize() const
{
    QSize size;
    for (QLayoutItem* item : m_items) {
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

int CenteredFlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    const int space = hSpace();
    QList<QList<QLayoutItem*>> runs;
    QList<int> runWidths;
    QList<int> runHeights;
    int lineWidth = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize s = item->sizeHint();
        if (runs.isEmpty() || (lineWidth > 0 && lineWidth + space + s.width() > area.width())) {
            runs.append(QList<QLayoutItem*>());
            runWidths.append(0);
            runHeights.append(0);
            lineWidth = 0;
        }
        lineWidth += (lineWidth > 0 ? space : 0) + s.width();
        runs.last().append(item);
        runWidths.last() = lineWidth;
        runHeights.last() = std::max(runHeights.last(), s.height());
    }
    int y = area.top();
    for (int r = 0; r < runs.size(); ++r) {
        if (apply) {
            int x = area.left() + std::max(0, (area.width() - runWidths[r]) / 2);
            for (QLayoutItem* item : runs[r]) {
                const QSize s = item->sizeHint();
                item->setGeometry(QRect(QPoint(x, y + (runHeights[r] - s.height()) / 2), s));
                x += s.width() + space;
            }
        }
        y += runHeights[r] + (r + 1 < runs.size() ? vSpace() : 0);
    }
    return y - rect.top() + m.bottom();
}
