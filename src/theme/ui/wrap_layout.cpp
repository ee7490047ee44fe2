#include "theme/ui/wrap_layout.h"

#include "theme/zoom_scope.h"

#include <QWidget>

#include <algorithm>

WrapLayout::WrapLayout(QWidget* parent, double spacing, double runSpacing,
                       RunAlignment runAlignment)
    : QLayout(parent)
    , m_spacing(spacing)
    , m_runSpacing(runSpacing)
    , m_runAlignment(runAlignment)
{
    setContentsMargins(0, 0, 0, 0);
}

WrapLayout::~WrapLayout()
{
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void WrapLayout::setGaps(double spacing, double runSpacing)
{
    m_spacing = spacing;
    m_runSpacing = runSpacing;
    invalidate();
}

void WrapLayout::setRunsCentered(bool centered)
{
    m_runsCentered = centered;
    invalidate();
}

void WrapLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* WrapLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* WrapLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size()) {
        return nullptr;
    }
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

int WrapLayout::gap() const
{
    return ZoomScope::pxi(parentWidget(), m_spacing);
}

int WrapLayout::runGap() const
{
    return ZoomScope::pxi(parentWidget(), m_runSpacing);
}

int WrapLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), false);
}

QSize WrapLayout::sizeHint() const
{
    // One run when there is room for it.
    int width = 0;
    int height = 0;
    int visible = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize hint = item->sizeHint();
        width += hint.width() + (visible > 0 ? gap() : 0);
        height = std::max(height, hint.height());
        ++visible;
    }
    const QMargins m = contentsMargins();
    return QSize(width, height).grownBy(m);
}

QSize WrapLayout::minimumSize() const
{
    QSize size;
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty()) {
            size = size.expandedTo(item->minimumSize());
        }
    }
    return size.grownBy(contentsMargins());
}

void WrapLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

int WrapLayout::runCount(int width) const
{
    int runs = 0;
    doLayout(QRect(0, 0, width, 0), false, &runs);
    return runs;
}

int WrapLayout::doLayout(const QRect& rect, bool apply, int* runs) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int h = gap();
    const int v = runGap();
    struct Placed {
        QLayoutItem* item;
        QSize size;
    };
    QList<QList<Placed>> lines;
    int lineWidth = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        QSize size = item->sizeHint();
        size.setWidth(std::min(size.width(), std::max(0, area.width())));
        if (item->hasHeightForWidth()) {
            size.setHeight(item->heightForWidth(size.width()));
        }
        if (lines.isEmpty() || (lineWidth > 0 && lineWidth + h + size.width() > area.width())) {
            lines.append(QList<Placed>());
            lineWidth = 0;
        } else if (!lines.last().isEmpty()) {
            lineWidth += h;
        }
        lines.last().append({item, size});
        lineWidth += size.width();
    }
    int y = area.top();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        int lineHeight = 0;
        for (const Placed& placed : lines.at(i)) {
            lineHeight = std::max(lineHeight, placed.size.height());
        }
        if (apply) {
            int x = area.left();
            if (m_runsCentered) {
                int runWidth = 0;
                for (const Placed& placed : lines.at(i)) {
                    runWidth += (runWidth > 0 ? h : 0) + placed.size.width();
                }
                x += std::max(0, (area.width() - runWidth) / 2);
            }
            for (const Placed& placed : lines.at(i)) {
                const int dy = m_runAlignment == RunAlignment::center
                                   ? (lineHeight - placed.size.height()) / 2
                                   : 0;
                placed.item->setGeometry(QRect(QPoint(x, y + dy), placed.size));
                x += placed.size.width() + h;
            }
        }
        y += lineHeight + (i + 1 < lines.size() ? v : 0);
    }
    if (runs) {
        *runs = int(lines.size());
    }
    const QMargins m = contentsMargins();
    return lines.isEmpty() ? m.top() + m.bottom() : y - area.top() + m.top() + m.bottom();
}
