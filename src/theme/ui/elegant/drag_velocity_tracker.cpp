#include "theme/ui/elegant/drag_velocity_tracker.h"

void DragVelocityTracker::reset()
{
    m_samples.clear();
}

void DragVelocityTracker::add(qint64 timestampMs, double y)
{
    m_samples.append({timestampMs, y});
    while (!m_samples.isEmpty() && m_samples.first().time < timestampMs - kWindowMs) {
        m_samples.removeFirst();
    }
}

double DragVelocityTracker::velocityAt(qint64 timestampMs) const
{
    if (m_samples.size() < 2 || timestampMs - m_samples.last().time > kRestMs) {
        return 0;
    }
    const Sample& last = m_samples.last();
    const Sample* first = nullptr;
    for (const Sample& sample : m_samples) {
        if (sample.time >= last.time - kWindowMs) {
            first = &sample;
            break;
        }
    }
    if (!first || last.time <= first->time) {
        return 0;
    }
    return (last.y - first->y) * 1000.0 / static_cast<double>(last.time - first->time);
}
