#include "utils/timestamp.h"

#include "utils/clock.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

constexpr qint64 kMicrosPerMilli = 1000;
constexpr qint64 kMicrosPerSecond = 1000 * kMicrosPerMilli;
constexpr qint64 kMicrosPerDay = 86400 * kMicrosPerSecond;
constexpr qint64 kJulianDayOfEpoch = 2440588; // 1970-01-01

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Reads exactly `count` decimal digits at `pos`.
bool readDigits(QStringView text, qsizetype& pos, int count, int& value)
{
    if (pos + count > text.size()) {
        return false;
    }
    int result = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[pos + i];
        if (c < u'0' || c > u'9') {
            return false;
        }
        result = result * 10 + (c.unicode() - u'0');
    }
    pos += count;
    value = result;
    return true;
}

bool takeChar(QStringView text, qsizetype& pos, char16_t c)
{
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

QString yearText(int year)
{
    if (year >= 0 && year <= 9999) {
        return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    }
    return (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
           QStringLiteral("%1").arg(qAbs(year), 6, 10, QLatin1Char('0'));
}

QString timestampTwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString threeDigits(int value)
{
    return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0'));
}

} // namespace

Timestamp Timestamp::now()
{
    return {Clock::nowMicros(), false};
}

Timestamp Timestamp::nowUtc()
{
    return {Clock::nowMicros(), true};
}

Timestamp Timestamp::fromMicrosSinceEpoch(qint64 micros, bool utc)
{
    return {micros, utc};
}

Timestamp Timestamp::fromQDateTime(const QDateTime& dateTime)
{
    return {dateTime.toMSecsSinceEpoch() * kMicrosPerMilli, dateTime.timeSpec() != Qt::LocalTime};
}

qint64 Timestamp::toMillisSinceEpoch() const
{
    return floorDiv(m_micros, kMicrosPerMilli);
}

QDateTime Timestamp::toQDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(toMillisSinceEpoch(), m_utc ? Qt::UTC : Qt::LocalTime);
}

QDateTime Timestamp::toQDateTimeAsWritten() const
{
    if (!m_utc || m_writtenOffsetMinutes == 0) {
        return toQDateTime();
    }
    return QDateTime::fromMSecsSinceEpoch(toMillisSinceEpoch(), Qt::OffsetFromUTC,
                                          m_writtenOffsetMinutes * 60);
}

std::optional<Timestamp> Timestamp::parseIso8601(const QString& input)
{
    const QStringView text(input);
    qsizetype pos = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    if (!readDigits(text, pos, 4, year) || !takeChar(text, pos, u'-') ||
        !readDigits(text, pos, 2, month) || !takeChar(text, pos, u'-') ||
        !readDigits(text, pos, 2, day)) {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    if (!date.isValid()) {
        return std::nullopt;
    }

    int hour = 0;
    int minute = 0;
    int second = 0;
    qint64 fractionMicros = 0;
    bool utc = false;
    qint64 offsetMinutes = 0;
    if (pos < text.size()) {
        if (!(takeChar(text, pos, u'T') || takeChar(text, pos, u't') ||
              takeChar(text, pos, u' '))) {
            return std::nullopt;
        }
        if (!readDigits(text, pos, 2, hour) || !takeChar(text, pos, u':') ||
            !readDigits(text, pos, 2, minute)) {
            return std::nullopt;
        }
        if (takeChar(text, pos, u':')) {
            if (!readDigits(text, pos, 2, second)) {
                return std::nullopt;
            }
            if (takeChar(text, pos, u'.') || takeChar(text, pos, u',')) {
                int digits = 0;
                int digit = 0;
                while (pos < text.size() && readDigits(text, pos, 1, digit)) {
                    if (digits < 6) {
                        fractionMicros = fractionMicros * 10 + digit;
                    }
                    ++digits;
                }
                if (digits == 0) {
                    return std::nullopt;
                }
                for (int i = digits; i < 6; ++i) {
                    fractionMicros *= 10;
                }
            }
        }
        if (hour > 23 || minute > 59 || second > 59) {
            return std::nullopt;
        }
        if (takeChar(text, pos, u'Z') || takeChar(text, pos, u'z')) {
            utc = true;
        } else if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
            const bool negative = text[pos] == u'-';
            ++pos;
            int offsetHours = 0;
            int offsetMins = 0;
            if (!readDigits(text, pos, 2, offsetHours)) {
                return std::nullopt;
            }
            if (pos < text.size()) {
                takeChar(text, pos, u':');
                if (!readDigits(text, pos, 2, offsetMins)) {
                    return std::nullopt;
                }
            }
            if (offsetHours > 23 || offsetMins > 59) {
                return std::nullopt;
            }
            offsetMinutes = (negative ? -1 : 1) * (offsetHours * 60 + offsetMins);
            utc = true;
        }
        if (pos != text.size()) {
            return std::nullopt;
        }
    }

    const qint64 secondsOfDay = hour * 3600 + minute * 60 + second;
    if (utc) {
        const qint64 days = date.toJulianDay() - kJulianDayOfEpoch;
        const qint64 micros = days * kMicrosPerDay + secondsOfDay * kMicrosPerSecond +
                              fractionMicros - offsetMinutes * 60 * kMicrosPerSecond;
        Timestamp read(micros, true);
        read.m_writtenOffsetMinutes = qint32(offsetMinutes);
        return read;
    }
    const QTime wallTime(hour, minute, second);
    const QDateTime local(date, wallTime, Qt::LocalTime);
    qint64 millis = 0;
    if (local.isValid()) {
        millis = local.toMSecsSinceEpoch();
    } else {
        // A wall-clock time skipped by a daylight-saving change: read it with the offset in
        // force before the change, which moves it forward by the size of the gap.
        const qint64 asUtc = QDateTime(date, wallTime, Qt::UTC).toMSecsSinceEpoch();
        const int offsetBefore =
            QDateTime::fromMSecsSinceEpoch(asUtc - 86400 * 1000, Qt::LocalTime).offsetFromUtc();
        millis = asUtc - qint64(offsetBefore) * 1000;
    }
    return Timestamp(millis * kMicrosPerMilli + fractionMicros, false);
}

QString Timestamp::toIso8601() const
{
    QDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milli = 0;
    const int micro = int(m_micros - floorDiv(m_micros, kMicrosPerMilli) * kMicrosPerMilli);
    if (m_utc) {
        const qint64 days = floorDiv(m_micros, kMicrosPerDay);
        const qint64 ofDay = m_micros - days * kMicrosPerDay;
        date = QDate::fromJulianDay(days + kJulianDayOfEpoch);
        const qint64 secs = ofDay / kMicrosPerSecond;
        hour = int(secs / 3600);
        minute = int(secs / 60 % 60);
        second = int(secs % 60);
        milli = int(ofDay % kMicrosPerSecond / kMicrosPerMilli);
    } else {
        const QDateTime local =
            QDateTime::fromMSecsSinceEpoch(floorDiv(m_micros, kMicrosPerMilli), Qt::LocalTime);
        date = local.date();
        const QTime time = local.time();
        hour = time.hour();
        minute = time.minute();
        second = time.second();
        milli = time.msec();
    }
    QString out = yearText(date.year()) + u'-' + timestampTwoDigits(date.month()) + u'-' +
                  timestampTwoDigits(date.day()) + u'T' + timestampTwoDigits(hour) + u':' +
                  timestampTwoDigits(minute) + u':' + timestampTwoDigits(second) + u'.' +
                  threeDigits(milli);
    if (micro != 0) {
        out += threeDigits(micro);
    }
    if (m_utc) {
        out += u'Z';
    }
    return out;
}
