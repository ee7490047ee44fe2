#include "theme/ui/shell/window_drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {
// Watches one pressed area until its button is released. The window's move starts only once
// the pointer has travelled the drag distance: a system move taken at the press grabs the
// pointer, and the second press of a double click never reaches the area.
class PendingMove final : public QObject {
public:
    PendingMove(QWidget* area, QPointF pressedAt)
        : QObject(area)
        , m_pressedAt(pressedAt)
    {
        area->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* area = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::MouseButtonRelease ||
            event->type() == QEvent::MouseButtonDblClick) {
            deleteLater();
            return false;
        }
        if (event->type() != QEvent::MouseMove) {
            return false;
        }
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::LeftButton)) {
            deleteLater();
            return false;
        }
        if ((mouse->globalPosition() - m_pressedAt).manhattanLength() <
            QApplication::startDragDistance()) {
            return false;
        }
        if (QWindow* handle = area->window()->windowHandle()) {
            handle->startSystemMove();
        }
        deleteLater();
        return true;
    }

private:
    QPointF m_pressedAt;
};
} // namespace

bool WindowDrag::press(QWidget* area, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return false;
    }
    // PendingMove has no meta-object, so findChildren<PendingMove*> would match every child.
    for (QObject* child : area->findChildren<QObject*>(Qt::FindDirectChildrenOnly)) {
        delete dynamic_cast<PendingMove*>(child);
    }
    new PendingMove(area, event->globalPosition());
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
