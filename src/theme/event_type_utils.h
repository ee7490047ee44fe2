#pragma once

#include "models/tracked_event.h"

#include <QColor>
#include <QList>

// The fixed colours of each event type: its badge gradient and its calendar marker.
class EventTypeUtils final {
public:
    EventTypeUtils() = delete;

    // Two colours: the gradient's start, then its end.
    [[nodiscard]] static QList<QColor> getEventTypeGradient(EventType type);
    [[nodiscard]] static QColor getCalendarIndicatorColor(EventType type);
};
