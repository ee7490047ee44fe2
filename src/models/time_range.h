#pragma once

#include "utils/timestamp.h"

#include <QList>
#include <QString>

// The time ranges of the social analytics page, in the order its selector lists them.
enum class TimeRange { day, week, month, quarter, year };

[[nodiscard]] QList<TimeRange> allTimeRanges();
// Now (local time) minus 1, 7, 30, 90 or 365 days of 24 hours.
[[nodiscard]] Timestamp timeRangeStart(TimeRange range);
// "1D", "1W", "1M", "3M", "1Y".
[[nodiscard]] QString timeRangeLabel(TimeRange range);
// "TimeRange.day", ... (diagnostics).
[[nodiscard]] QString timeRangeText(TimeRange range);
