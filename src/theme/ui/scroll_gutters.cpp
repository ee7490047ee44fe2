#include "theme/ui/scroll_gutters.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QQueue>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// One notch of a classic wheel.
constexpr double kWheelNotch = 120.0;
} // namespace

ScrollGutters::ScrollGutters(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
{
    setObjectName(QStringLiteral("ScrollGutters"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_child) {
        layout->addWidget(m_child);
    }
}

QAbstractScrollArea* ScrollGutters::findScrollable() const
{
    if (!m_child) {
        return nullptr;
    }
    QQueue<QWidget*> queue;
    queue.enqueue(m_child);
    while (!queue.isEmpty()) {
        QWidget* widget = queue.dequeue();
        // A hidden subtree has no scroll position to move.
        if (widget->isHidden()) {
            continue;
        }
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
            return area;
        }
        for (QObject* object : widget->children()) {
            if (object->isWidgetType()) {
                queue.enqueue(static_cast<QWidget*>(object));
            }
        }
    }
    return nullptr;
}

bool ScrollGutters::scrollBy(double delta)
{
    if (delta == 0) {
        return false;
    }
    QAbstractScrollArea* area = findScrollable();
    if (!area) {
        return false;
    }
    QScrollBar* bar = area->verticalScrollBar();
    const int current = bar->value();
    const int target =
        std::clamp(current + static_cast<int>(std::lround(delta)), bar->minimum(), bar->maximum());
    if (target == current) {
        return false;
    }
    bar->setValue(target);
    return true;
}

void ScrollGutters::wheelEvent(QWheelEvent* event)
{
    // Not consumed: whatever stands around the gutters may still react.
    event->ignore();
    QAbstractScrollArea* area = findScrollable();
    if (!area) {
        return;
    }
    // An event the scrollable passed on (it is at its end) is not applied a second time.
    const QPoint local = area->mapFrom(this, event->position().toPoint());
    if (area->rect().contains(local)) {
        return;
    }
    double delta = 0;
    if (!event->pixelDelta().isNull()) {
        delta = -event->pixelDelta().y();
    } else {
        const double steps = event->angleDelta().y() / kWheelNotch;
        delta = -steps * QApplication::wheelScrollLines() * area->verticalScrollBar()->singleStep();
    }
    scrollBy(delta);
}
