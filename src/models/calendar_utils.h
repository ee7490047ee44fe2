#pragma once

#include "models/tracked_event.h"

#include <QList>

class QDateTime;

// Day comparisons of the calendar views. Each date is read as held: a UTC date-time gives its
// UTC day, a local one its local day.
class CalendarUtils final {
public:
    CalendarUtils() = delete;

    [[nodiscard]] static bool isSameDay(const QDateTime& a, const QDateTime& b);
    // Religious and patriotic events recur every year (month and day equal); every other type
    // matches on year, month and day.
    [[nodiscard]] static bool isSameDayForEventType(const QDateTime& eventDate,
                                                    const QDateTime& day, EventType type);
    // The events of `day`, in list order.
    [[nodiscard]] static QList<TrackedEvent> getEventsForDate(const QDateTime& day,
                                                              const QList<TrackedEvent>& events);
};
