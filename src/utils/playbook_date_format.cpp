#include "utils/playbook_date_format.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

QString playbookMonthName(int month)
{
    static const char* const kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QString::fromLatin1(kNames[std::clamp(month - 1, 0, 11)]);
}

QString formatPlaybookDate(const Timestamp& time)
{
    const QDate date = time.toQDateTime().date();
    return QString::number(date.day()) + QLatin1Char(' ') + playbookMonthName(date.month()) +
           QLatin1Char(' ') + QString::number(date.year());
}
