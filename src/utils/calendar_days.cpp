#include "utils/calendar_days.h"

#include "utils/timestamp.h"

#include <QDateTime>

qint64 calendarDaysBetween(const QDateTime& from, const QDateTime& to)
{
    return from.toLocalTime().date().daysTo(to.toLocalTime().date());
}

qint64 calendarDaysBetween(const Timestamp& from, const Timestamp& to)
{
    return calendarDaysBetween(from.toQDateTime(), to.toQDateTime());
}
