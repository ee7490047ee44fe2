#pragma once

#include <QObject>
#include <QTimerEvent>

#include <cmath>

// The angle of a spinner that a widget paints itself: while running, a timer of the owner's
// ticks every 16 ms and each tick turns the angle 6 degrees. The owner hands its timer events to
// tick().
class SpinClock final {
public:
    // Starts or stops the timer on `owner`; nothing when it already runs or is already stopped.
    void setRunning(QObject* owner, bool running)
    {
        if (running && !m_timer) {
            m_timer = owner->startTimer(16);
        } else if (!running && m_timer) {
            owner->killTimer(m_timer);
            m_timer = 0;
        }
    }

    // Turns the angle when `event` is the clock's tick; says whether it was.
    [[nodiscard]] bool tick(const QTimerEvent* event)
    {
        if (event->timerId() != m_timer) {
            return false;
        }
        m_angle = std::fmod(m_angle + 6, 360);
        return true;
    }

    // In degrees, 0 to under 360.
    [[nodiscard]] double angle() const { return m_angle; }

private:
    int m_timer = 0;
    double m_angle = 0;
};
