#pragma once

#include <QtGlobal>

class QDateTime;
class Timestamp;

// Whole calendar days from the local day of `from` to the local day of `to`: any time on 29 Dec
// to any time on 31 Dec is 2, 23:00 to 01:00 the next morning is 1, and an earlier `to` gives a
// negative count. This is what every "Today", "Tomorrow", "Yesterday" and "<n>d" label counts;
// elapsed-time labels ("5h ago") measure the time itself instead.
[[nodiscard]] qint64 calendarDaysBetween(const QDateTime& from, const QDateTime& to);
[[nodiscard]] qint64 calendarDaysBetween(const Timestamp& from, const Timestamp& to);
