#include "pages/landing/leader/swipe_watch.h"

#include "theme/ui/common/widget_responsive.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

SwipeWatch::SwipeWatch(QWidget* target, Handler onSwipe)
    : QObject(target)
    , m_target(target)
    , m_onSwipe(std::move(onSwipe))
{
    // On the application: the rows under the pointer take the presses before the target would.
    QCoreApplication::instance()->installEventFilter(this);
}

bool SwipeWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != m_target && !m_target->isAncestorOf(widget))) {
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressAt = static_cast<QMouseEvent*>(event)->globalPosition();
        m_pressMs = QDateTime::currentMSecsSinceEpoch();
    } else if (event->type() == QEvent::MouseButtonRelease && m_pressMs > 0) {
        const double dx = static_cast<QMouseEvent*>(event)->globalPosition().x() - m_pressAt.x();
        const qint64 elapsed = std::max<qint64>(1, QDateTime::currentMSecsSinceEpoch() - m_pressMs);
        m_pressMs = 0;
        if (!WidgetResponsive::isWindowExpanded(m_target)) {
            // Copied: the handler may navigate away and delete the target with this watch.
            const Handler handler = m_onSwipe;
            handler(dx * 1000.0 / static_cast<double>(elapsed));
        }
    }
    return false;
}
