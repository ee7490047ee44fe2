#include "theme/ui/window_resize_watch.h"

#include <QEvent>
#include <QWidget>

WindowResizeWatch::WindowResizeWatch(QWidget* host, std::function<void()> onResize)
    : QObject(host)
    , m_host(host)
    , m_onResize(std::move(onResize))
{
    host->installEventFilter(this);
    rewatch();
}

void WindowResizeWatch::rewatch()
{
    QWidget* top = m_host->window();
    if (top == m_window) {
        return;
    }
    if (m_window && m_window != m_host) {
        m_window->removeEventFilter(this);
    }
    m_window = top;
    if (top != m_host) {
        top->installEventFilter(this);
    }
}

bool WindowResizeWatch::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_host && (type == QEvent::ParentChange || type == QEvent::Show)) {
        rewatch();
        m_onResize();
    } else if (watched == m_window && type == QEvent::Resize) {
        m_onResize();
    }
    return false;
}
