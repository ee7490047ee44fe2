#include "utils/project_date_format.h"

#include "utils/timestamp.h"

#include <QDate>
#include <QDateTime>

#include <array>
#include <optional>

QString formatProjectDate(const QString& text)
{
    const std::optional<Timestamp> time = Timestamp::parseIso8601(text.trimmed());
    if (!time) {
        return text;
    }
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = time->toQDateTime().date();
    if (!date.isValid()) {
        return text;
    }
    return QString::number(date.day()) + QLatin1Char(' ') +
           QString::fromLatin1(kMonths[std::size_t(date.month() - 1)]) + QLatin1Char(' ') +
           QString::number(date.year());
}
