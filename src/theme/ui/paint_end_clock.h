#pragma once

#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>

// The time since a paint ended, for a watcher that sees paints from an event filter, which runs
// before the paint itself: the clock starts when the paint is seen and again once the event loop
// has handled that event. Seen many times within one event, it asks for the end once. Keep it a
// member of the context it is given, so that the end is not delivered after the clock is gone.
class PaintEndClock final {
public:
    void paintSeen(QObject* context)
    {
        m_clock.start();
        if (m_endPosted) {
            return;
        }
        m_endPosted = true;
        QMetaObject::invokeMethod(
            context,
            [this] {
                m_endPosted = false;
                m_clock.start();
            },
            Qt::QueuedConnection);
    }
    // A paint that ended just now.
    void restart() { m_clock.start(); }
    [[nodiscard]] bool isValid() const { return m_clock.isValid(); }
    [[nodiscard]] qint64 elapsed() const { return m_clock.elapsed(); }
    [[nodiscard]] qint64 nsecsElapsed() const { return m_clock.nsecsElapsed(); }

private:
    QElapsedTimer m_clock;
    bool m_endPosted = false;
};
