#pragma once

#include <QList>
#include <QtGlobal>

// The vertical speed of a pointer drag from its recent samples, in logical pixels per second,
// positive downwards. Only the last 100 ms count, and a pointer that rested for 40 ms before its
// release has speed 0 (a slow drag that stops does not fling).
class DragVelocityTracker final {
public:
    static constexpr qint64 kWindowMs = 100;
    static constexpr qint64 kRestMs = 40;

    void reset();
    // `timestampMs` from the pointer event.
    void add(qint64 timestampMs, double y);
    // The speed at a release at `timestampMs`.
    [[nodiscard]] double velocityAt(qint64 timestampMs) const;

private:
    struct Sample {
        qint64 time;
        double y;
    };
    QList<Sample> m_samples;
};
