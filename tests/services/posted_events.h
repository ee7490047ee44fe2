#pragma once

// Waits on the event loop itself, without a fixed time: the next turn, or a condition checked
// as soon as it may have changed.

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

namespace ClientWaits {

// Delivers every event posted before the call, in order, and returns once a marker posted after
// them has run. A zero-time single shot is a posted call in Qt 6, so "on the next turn" work
// queued so far has run (or been dropped) when this returns.
inline void drainPostedEvents()
{
    bool reached = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&reached] { reached = true; }, Qt::QueuedConnection);
    while (!reached) {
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

} // namespace ClientWaits
