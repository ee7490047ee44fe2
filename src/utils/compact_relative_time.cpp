#include "utils/compact_relative_time.h"

#include "utils/clock.h"

QString compactRelativeTime(const Timestamp& time)
{
    const qint64 seconds = (Clock::nowMicros() - time.toMicrosSinceEpoch()) / 1000000;
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    if (minutes < 1) {
        return QStringLiteral("now");
    }
    if (hours < 1) {
        return QString::number(minutes) + u'm';
    }
    if (days < 1) {
        return QString::number(hours) + u'h';
    }
    if (days < 7) {
        return QString::number(days) + u'd';
    }
    return QString::number(days / 7) + u'w';
}
