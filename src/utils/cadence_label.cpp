#include "utils/cadence_label.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QString cadenceIntervalLabel(qint64 minutes)
{
    if (minutes % 1440 == 0) {
        const qint64 days = minutes / 1440;
        return days == 1
                   ? QStringLiteral("Every day")
                   : QStringLiteral("Every ") + QString::number(days) + QStringLiteral(" days");
    }
    if (minutes % 60 == 0) {
        const qint64 hours = minutes / 60;
        return hours == 1
                   ? QStringLiteral("Every hour")
                   : QStringLiteral("Every ") + QString::number(hours) + QStringLiteral(" hours");
    }
    return minutes == 1
               ? QStringLiteral("Every minute")
               : QStringLiteral("Every ") + QString::number(minutes) + QStringLiteral(" minutes");
}

QString cadenceFormatTime(int hour, int minute)
{
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return QString::number(shown) + QLatin1Char(':') +
           QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0')) +
           (hour < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

std::optional<QString> cadenceWeekdayName(const QString& field)
{
    static const QStringList names = {
        QStringLiteral("Sunday"),    QStringLiteral("Monday"),   QStringLiteral("Tuesday"),
        QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
        QStringLiteral("Saturday"),
    };
    static const QStringList abbreviations = {
        QStringLiteral("SUN"), QStringLiteral("MON"), QStringLiteral("TUE"), QStringLiteral("WED"),
        QStringLiteral("THU"), QStringLiteral("FRI"), QStringLiteral("SAT"),
    };
    const QString upper = field.toUpper();
    if (upper == QLatin1String("7")) {
        return names.at(0);
    }
    if (upper.size() == 1 && upper.at(0) >= QLatin1Char('0') && upper.at(0) <= QLatin1Char('6')) {
        return names.at(upper.at(0).unicode() - '0');
    }
    const qsizetype index = abbreviations.indexOf(upper);
    if (index >= 0) {
        return names.at(index);
    }
    return std::nullopt;
}

std::optional<int> cadenceInteger(const QString& field)
{
    bool ok = false;
    const int value = field.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<QString> cadenceCronLabel(const QString& expression)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList fields = expression.split(blanks, Qt::SkipEmptyParts);
    if (fields.size() != 5) {
        return std::nullopt;
    }
    const std::optional<int> minute = cadenceInteger(fields.at(0));
    const std::optional<int> hour = cadenceInteger(fields.at(1));
    if (!minute || !hour || fields.at(3) != QLatin1String("*")) {
        return std::nullopt;
    }
    const QString time = cadenceFormatTime(*hour, *minute);
    const auto wildcard = [](const QString& field) {
        return field == QLatin1String("*") || field == QLatin1String("?");
    };
    const bool anyDayOfMonth = wildcard(fields.at(2));
    const bool anyDayOfWeek = wildcard(fields.at(4));
    if (!anyDayOfMonth) {
        return std::nullopt;
    }
    if (anyDayOfWeek) {
        return QStringLiteral("Every day at ") + time;
    }
    const QString dayOfWeek = fields.at(4).toUpper();
    if (dayOfWeek == QLatin1String("1-5") || dayOfWeek == QLatin1String("MON-FRI")) {
        return QStringLiteral("Weekdays at ") + time;
    }
    const std::optional<QString> day = cadenceWeekdayName(fields.at(4));
    if (!day) {
        return std::nullopt;
    }
    return QStringLiteral("Every ") + *day + QStringLiteral(" at ") + time;
}

} // namespace

QString cadenceLabel(const std::optional<QString>& cron, std::optional<qint64> intervalMinutes)
{
    if (intervalMinutes && *intervalMinutes > 0) {
        return cadenceIntervalLabel(*intervalMinutes);
    }
    const QString trimmed = cron ? cron->trimmed() : QString();
    if (trimmed.isEmpty()) {
        return QStringLiteral("On a custom schedule");
    }
    return cadenceCronLabel(trimmed).value_or(QStringLiteral("On a custom schedule"));
}
