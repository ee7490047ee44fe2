#include "theme/ui/window_frame_pacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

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
    if (auto* existing =
            window->findChild<WindowFramePacer*>(QString(), Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    return new WindowFramePacer(window);
}

WindowFramePacer::WindowFramePacer(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    m_release.setSingleShot(true);
    m_release.setTimerType(Qt::PreciseTimer);
    connect(&m_release, &QTimer::timeout, this, &WindowFramePacer::release);
    // The application's filter: it sees the window's update requests, those of any widget of it
    // that paints outside the window's backing store (while it is being created, or one that
    // paints on screen), and the expose and paint events of its native window.
    QCoreApplication::instance()->installEventFilter(this);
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
    const QEvent::Type type = event->type();
    if (type == QEvent::Expose || type == QEvent::Paint) {
        // An expose (and the paint the platform asks for with it) paints the window at once,
        // outside the update requests, and so does a paint that reaches a widget of the window
        // some other way: each counts as the frame's paint.
        const bool ours = m_window && (watched == m_window->windowHandle() ||
                                       (type == QEvent::Paint && watched->isWidgetType() &&
                                        static_cast<QWidget*>(watched)->window() == m_window));
        if (ours && !m_passing) {
            // A first paint or a resize takes a while: the frame counts from its end.
            m_sincePaint.paintSeen(this);
        }
        return QObject::eventFilter(watched, event);
    }
    if (type != QEvent::UpdateRequest || !watched->isWidgetType()) {
        return QObject::eventFilter(watched, event);
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (!m_window || (widget != m_window && widget->window() != m_window)) {
        return QObject::eventFilter(watched, event);
    }
    if (m_passing) {
        // The paint sent below: Qt handles it.
        return false;
    }
    const qint64 frame = frameNs();
    const qint64 since = m_sincePaint.isValid() ? m_sincePaint.nsecsElapsed() : frame;
    if (!m_heldWidgets.contains(widget)) {
        m_heldWidgets.append(widget);
    }
    if (m_releasing || (!m_release.isActive() && since >= frame)) {
        m_releasing = false;
        m_release.stop();
        paintNow();
        return true;
    }
    if (m_release.isActive()) {
        // Already held: the paint at the frame's end takes this update too.
        return true;
    }
    // Qt sends no further update request for this widget until one is handled, so holding this
    // one coalesces everything marked dirty until the frame ends.
    ++m_held;
    holdFor(frame - since);
    return true;
}

void WindowFramePacer::holdFor(qint64 remainingNs)
{
    m_release.start(int(std::clamp<qint64>((remainingNs + 999'999) / 1'000'000, 1, 1000)));
}

void WindowFramePacer::paintNow()
{
    // The frame is counted from the end of the paint: a long paint never leaves the next one
    // less than a frame behind it.
    m_passing = true;
    const QList<QPointer<QWidget>> widgets = std::exchange(m_heldWidgets, {});
    for (const QPointer<QWidget>& widget : widgets) {
        if (widget) {
            QEvent request(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(widget, &request);
        }
    }
    m_passing = false;
    m_sincePaint.restart();
}

void WindowFramePacer::release()
{
    if (!m_window) {
        return;
    }
    // The window painted on its own (an expose) while the updates were held: they wait for a
    // whole frame after that paint.
    const qint64 frame = frameNs();
    if (m_sincePaint.isValid() && m_sincePaint.nsecsElapsed() < frame) {
        holdFor(frame - m_sincePaint.nsecsElapsed());
        return;
    }
    m_releasing = true;
    QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}
