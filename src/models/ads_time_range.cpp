#include "models/ads_time_range.h"

Timestamp adsTimeRangeStart(AdsTimeRange range)
{
    constexpr qint64 kDayMicros = 86400LL * 1000000;
    const qint64 days = range == AdsTimeRange::last7Days    ? 7
                        : range == AdsTimeRange::last90Days ? 90
                                                            : 30;
    return Timestamp::fromMicrosSinceEpoch(
        Timestamp::now().toMicrosSinceEpoch() - days * kDayMicros, false);
}

QString adsTimeRangeText(AdsTimeRange range)
{
    static const char* const kNames[] = {"last7Days", "last30Days", "last90Days"};
    return QStringLiteral("AdsTimeRange.") + QLatin1String(kNames[static_cast<int>(range)]);
}
