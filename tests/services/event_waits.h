#pragma once

// Waits on the event loop itself, without a fixed time: the next turn, or a condition checked
// as soon as it may have changed.

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

namespace EventWaits {

// Runs the work queued before the call and returns: every event and queued call posted so far
// (a zero-time single shot is a posted call in Qt 6) and every timer of zero interval started so
// far (such as a view's delayed layout). Work that this work queues in turn may run as well.
inline void runQueued()
{
    bool posted = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&posted] { posted = true; }, Qt::QueuedConnection);
    while (!posted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    // Timers fire in the order they fall due: one of zero interval started now comes after every
    // such timer started before it.
    bool timed = false;
    QTimer marker;
    marker.setSingleShot(true);
    marker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&marker, &QTimer::timeout, [&timed] { timed = true; });
    marker.start(0);
    while (!timed) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

// Runs the event loop until `ready()` holds, looking after every millisecond of it; false when
// `timeoutMs` passed first. Unlike QTRY_*, which looks every 50 ms, it returns as soon as the
// condition holds.
template <typename Predicate> [[nodiscard]] bool waitFor(Predicate ready, int timeoutMs = 5000)
{
    if (ready()) {
        return true;
    }
    QEventLoop loop;
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    look.setInterval(1);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (ready()) {
            loop.quit();
        }
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    look.start();
    limit.start(timeoutMs);
    loop.exec();
    return ready();
}

} // namespace EventWaits
