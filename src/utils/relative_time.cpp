#include "utils/relative_time.h"

#include "utils/clock.h"

#include <QDateTime>

#include <array>

std::optional<QString> agoWithinDays(qint64 seconds, qint64 dayLimit)
{
    if (seconds < 60) {
        return std::nullopt;
    }
    const qint64 minutes = seconds / 60;
    if (minutes < 60) {
        return QString::number(minutes) + QStringLiteral("m ago");
    }
    const qint64 hours = minutes / 60;
    if (hours < 24) {
        return QString::number(hours) + QStringLiteral("h ago");
    }
    const qint64 days = hours / 24;
    if (days < dayLimit) {
        return QString::number(days) + QStringLiteral("d ago");
    }
    return std::nullopt;
}

QString formatRelativeTime(const Timestamp& time)
{
    static constexpr std::array<const char*, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const qint64 seconds = (Clock::nowMicros() - time.toMicrosSinceEpoch()) / 1000000;
    if (seconds < 60) {
        return QStringLiteral("Just now");
    }
    if (std::optional<QString> ago = agoWithinDays(seconds, 7)) {
        return *ago;
    }
    const QDate date = time.toQDateTime().date();
    return QStringLiteral("%1 %2")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(kMonths.at(std::size_t(date.month() - 1))));
}
