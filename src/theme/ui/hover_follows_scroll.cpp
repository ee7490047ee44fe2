#include "theme/ui/hover_follows_scroll.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

namespace {

class HoverFollower final : public QObject {
public:
    explicit HoverFollower(QAbstractScrollArea* area)
        : QObject(area)
        , m_area(area)
    {
        for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
            connect(bar, &QScrollBar::valueChanged, this, &HoverFollower::schedule);
        }
    }

private:
    void schedule()
    {
        if (m_pending) {
            return;
        }
        m_pending = true;
        // After the scroll: the content has moved and its children are laid out.
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            refresh();
        });
    }

    void refresh() const
    {
        if (!m_area || QGuiApplication::mouseButtons() != Qt::NoButton) {
            return;
        }
        QWidget* viewport = m_area->viewport();
        if (!viewport || !viewport->isVisible()) {
            return;
        }
        const QPoint global = QCursor::pos();
        if (!viewport->rect().contains(viewport->mapFromGlobal(global))) {
            return;
        }
        QWindow* window = viewport->window()->windowHandle();
        if (!window || !window->isExposed()) {
            return;
        }
        const QPointF at = window->mapFromGlobal(global);
        // A move to the same place: the window finds the widget under the pointer and sends the
        // enter and leave events that the scroll did not.
        QMouseEvent move(QEvent::MouseMove, at, at, QPointF(global), Qt::NoButton, Qt::NoButton,
                         QGuiApplication::keyboardModifiers());
        QCoreApplication::sendEvent(window, &move);
    }

    QPointer<QAbstractScrollArea> m_area;
    bool m_pending = false;
};

} // namespace

void followHoverOnScroll(QAbstractScrollArea* area)
{
    if (area) {
        new HoverFollower(area);
    }
}
