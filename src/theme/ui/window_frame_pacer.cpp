#include "theme/ui/window_frame_pacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFallbackRefreshHz = 60.0;
// Screens that report a rate outside this range are treated as 60 Hz.
constexpr double kLowestRefreshHz = 24.0;
constexpr double kHighestRefreshHz = 500.0;

} // namespace

WindowFramePacer* WindowFramePacer::install(QWidget* window)
{
    if (!window) {
        return nullptr;
    }
    if (auto* existing = window->findChild<WindowFramePacer*>(QString(), Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    return new WindowFramePacer(window);
}

WindowFramePacer::WindowFramePacer(QWidget* window) : QObject(window), m_window(window)
{
    m_release.setSingleShot(true);
    m_release.setTimerType(Qt::PreciseTimer);
    connect(&m_release, &QTimer::timeout, this, &WindowFramePacer::release);
    window->installEventFilter(this);
}

qint64 WindowFramePacer::frameNs() const
{
    double hz = kFallbackRefreshHz;
    if (m_window) {
        if (const QScreen* screen = m_window->screen()) {
            const double reported = screen->refreshRate();
            if (reported >= kLowestRefreshHz && reported <= kHighestRefreshHz) {
                hz = reported;
            }
        }
    }
    return qint64(std::llround(1e9 / hz));
}

bool WindowFramePacer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest) {
        return QObject::eventFilter(watched, event);
    }
    if (m_releasing) {
        m_releasing = false;
        m_sincePaint.start();
        return false;
    }
    if (m_release.isActive()) {
        // Already held: the paint at the frame's end takes this update too.
        return true;
    }
    const qint64 frame = frameNs();
    const qint64 since = m_sincePaint.isValid() ? m_sincePaint.nsecsElapsed() : frame;
    if (since >= frame) {
        m_sincePaint.start();
        return false;
    }
    // Qt sends no further update request for this window until one is handled, so holding this
    // one coalesces everything marked dirty until the frame ends.
    ++m_held;
    const qint64 remainingNs = frame - since;
    m_release.start(int(std::clamp<qint64>((remainingNs + 999'999) / 1'000'000, 1, 1000)));
    return true;
}

void WindowFramePacer::release()
{
    if (!m_window) {
        return;
    }
    m_releasing = true;
    QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}
