#include "utils/format_utils.h"

#include "utils/clock.h"
#include "utils/relative_time.h"

namespace FormatUtils {

QString formatCount(qint64 count)
{
    if (count < 1000) {
        return QString::number(count);
    }
    if (count < 1000000) {
        const QString thousands = QString::number(double(count) / 1000.0, 'f', 1);
        if (thousands != QLatin1String("1000.0")) {
            return thousands + QLatin1Char('K');
        }
    }
    return QString::number(double(count) / 1000000.0, 'f', 1) + QLatin1Char('M');
}

QString formatRelativeTime(const std::optional<Timestamp>& time)
{
    if (!time) {
        return QStringLiteral("Never");
    }
    const qint64 elapsedMicros = Clock::nowMicros() - time->toMicrosSinceEpoch();
    const qint64 seconds = elapsedMicros > 0 ? elapsedMicros / 1000000 : 0;
    if (seconds < 60) {
        return QString::number(seconds) + QStringLiteral("s ago");
    }
    if (std::optional<QString> ago = agoWithinDays(seconds, 30)) {
        return *ago;
    }
    const qint64 days = seconds / 86400;
    if (days >= 365) {
        return QString::number(days / 365) + QStringLiteral("y ago");
    }
    return QString::number(days / 30) + QStringLiteral("mo ago");
}

} // namespace FormatUtils
