#include "models/calendar_utils.h"

#include <QDateTime>

bool CalendarUtils::isSameDay(const QDateTime& a, const QDateTime& b)
{
    return a.date() == b.date();
}

bool CalendarUtils::isSameDayForEventType(const QDateTime& eventDate, const QDateTime& day,
                                          EventType type)
{
    if (type == EventType::Religious || type == EventType::Patriotic) {
        const QDate e = eventDate.date();
        const QDate d = day.date();
        return e.month() == d.month() && e.day() == d.day();
    }
    return isSameDay(eventDate, day);
}

QList<TrackedEvent> CalendarUtils::getEventsForDate(const QDateTime& day,
                                                    const QList<TrackedEvent>& events)
{
    QList<TrackedEvent> found;
    for (const TrackedEvent& event : events) {
        if (isSameDayForEventType(event.date().toQDateTime(), day, event.type())) {
            found.append(event);
        }
    }
    return found;
}
