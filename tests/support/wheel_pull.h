#pragma once

// Pull to refresh as a user does it: wheel steps upward over a widget, delivered as the window
// system delivers them, so that a step nothing takes travels up to the widget's parents.

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

namespace WheelPull {

// The widget under the middle of `area`'s visible part, the one a wheel step over it reaches.
inline QWidget* widgetUnder(QWidget* area)
{
    const QRect visible = area->visibleRegion().boundingRect();
    const QPoint middle = visible.isEmpty() ? area->rect().center() : visible.center();
    QWidget* child = area->childAt(middle);
    return child ? child : area;
}

// `steps` wheel steps upward (one notch each) over the middle of `target`.
inline void stepsUp(QWidget* target, int steps)
{
    for (int i = 0; i < steps; ++i) {
        const QPoint at(target->width() / 2, target->height() / 2);
        QWheelEvent event(QPointF(at), QPointF(target->mapToGlobal(at)), QPoint(0, 30),
                          QPoint(0, 60), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Spontaneous, through notify(): only marked wheel events travel up to the parents.
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(target, &event);
    }
}

// A pull past the refresh distance over whatever shows in the middle of `area`.
inline void pullDown(QWidget* area)
{
    stepsUp(widgetUnder(area), 4);
}

} // namespace WheelPull
