#include "models/time_range.h"

namespace {

qint64 days(TimeRange range)
{
    switch (range) {
    case TimeRange::day:
        return 1;
    case TimeRange::week:
        return 7;
    case TimeRange::month:
        return 30;
    case TimeRange::quarter:
        return 90;
    case TimeRange::year:
        return 365;
    }
    return 30;
}

} // namespace

QList<TimeRange> allTimeRanges()
{
    return {TimeRange::day, TimeRange::week, TimeRange::month, TimeRange::quarter, TimeRange::year};
}

Timestamp timeRangeStart(TimeRange range)
{
    constexpr qint64 kDayMicros = 86400LL * 1000000;
    return Timestamp::fromMicrosSinceEpoch(
        Timestamp::now().toMicrosSinceEpoch() - days(range) * kDayMicros, false);
}

QString timeRangeLabel(TimeRange range)
{
    switch (range) {
    case TimeRange::day:
        return QStringLiteral("1D");
    case TimeRange::week:
        return QStringLiteral("1W");
    case TimeRange::month:
        return QStringLiteral("1M");
    case TimeRange::quarter:
        return QStringLiteral("3M");
    case TimeRange::year:
        return QStringLiteral("1Y");
    }
    return {};
}

QString timeRangeText(TimeRange range)
{
    static const char* const kNames[] = {"day", "week", "month", "quarter", "year"};
    return QStringLiteral("TimeRange.") + QLatin1String(kNames[static_cast<int>(range)]);
}
