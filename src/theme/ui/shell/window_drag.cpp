#include "theme/ui/shell/window_drag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

bool WindowDrag::press(QWidget* area, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return false;
    }
    if (QWindow* handle = area->window()->windowHandle()) {
        handle->startSystemMove();
    }
    event->accept();
    return true;
}

bool WindowDrag::doubleClick(QWidget* area, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return false;
    }
    QWidget* top = area->window();
    if (top->isMaximized()) {
        top->showNormal();
    } else {
        top->showMaximized();
    }
    event->accept();
    return true;
}
