#include "utils/cron_display.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <utility>

QString cronToLabel(const QString& cron)
{
    static const QList<std::pair<QString, QString>> known = {
        {QStringLiteral("0 8 * * 1"), QStringLiteral("Monday mornings")},
        {QStringLiteral("0 8 * * 2"), QStringLiteral("Tuesday mornings")},
        {QStringLiteral("0 8 * * 3"), QStringLiteral("Wednesday mornings")},
        {QStringLiteral("0 8 * * 4"), QStringLiteral("Thursday mornings")},
        {QStringLiteral("0 8 * * 5"), QStringLiteral("Friday mornings")},
        {QStringLiteral("0 8 * * 6"), QStringLiteral("Saturday mornings")},
        {QStringLiteral("0 8 * * 0"), QStringLiteral("Sunday mornings")},
        {QStringLiteral("0 9 * * 1"), QStringLiteral("Monday mornings")},
        {QStringLiteral("0 8 * * *"), QStringLiteral("Every morning")},
        {QStringLiteral("0 9 * * *"), QStringLiteral("Every morning")},
        {QStringLiteral("0 7 * * *"), QStringLiteral("Every morning")},
        {QStringLiteral("0 9 1 * *"), QStringLiteral("First of the month")},
        {QStringLiteral("0 8 1 * *"), QStringLiteral("First of the month")},
        {QStringLiteral("0 9 15 * *"), QStringLiteral("Mid-month")},
        {QStringLiteral("0 8 15 * *"), QStringLiteral("Mid-month")},
    };
    const QString trimmed = cron.trimmed();
    for (const auto& [expression, label] : known) {
        if (expression == trimmed) {
            return label;
        }
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList fields = trimmed.split(blanks, Qt::SkipEmptyParts);
    if (fields.size() != 5) {
        return QStringLiteral("Custom schedule");
    }
    const auto any = [](const QString& field) { return field == QLatin1String("*"); };
    if (!any(fields.at(2)) || !any(fields.at(3)) || !any(fields.at(4))) {
        return QStringLiteral("Custom schedule");
    }
    // A daily schedule is a morning one only when its hour is a fixed morning hour: an evening
    // or stepped hour has no friendly label.
    bool isNumber = false;
    const int hour = fields.at(1).toInt(&isNumber);
    if (isNumber && hour >= 0 && hour < 12) {
        return QStringLiteral("Every morning");
    }
    return QStringLiteral("Custom schedule");
}

QString cronTooltip(const QString& cron)
{
    if (cronToLabel(cron) == QLatin1String("Custom schedule")) {
        return cron.trimmed();
    }
    return QString();
}
