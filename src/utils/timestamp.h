#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

class QDateTime;

// A point in time with microsecond precision, shown either in UTC or in the local time zone.
// Comparisons look at the instant only: a UTC and a local timestamp of the same instant are
// equal, as with QDateTime.
class Timestamp final {
public:
    // The Unix epoch, in UTC.
    Timestamp() = default;

    // Both read Clock::nowMicros(), so tests can script them.
    [[nodiscard]] static Timestamp now();
    [[nodiscard]] static Timestamp nowUtc();

    [[nodiscard]] static Timestamp fromMicrosSinceEpoch(qint64 micros, bool utc);
    // Keeps the milliseconds of the date-time; a time with a fixed offset or another zone becomes
    // UTC, a local time stays local.
    [[nodiscard]] static Timestamp fromQDateTime(const QDateTime& dateTime);

    // Reads an ISO-8601 date ("2024-05-01", local midnight) or date-time
    // ("2024-05-01T10:20", "2024-05-01T10:20:30.123456", a space also separates date and time).
    // Digits of the fraction beyond the sixth are dropped. "Z" or an offset ("+02:00", "+0200",
    // "+02") gives a UTC timestamp; no zone gives a local one. Anything else gives nothing.
    [[nodiscard]] static std::optional<Timestamp> parseIso8601(const QString& text);

    // "YYYY-MM-DDTHH:MM:SS.mmm", followed by three more digits only when the microseconds within
    // the millisecond are not zero, and by "Z" for a UTC timestamp (a local one has no zone).
    // A local time in the repeated hour of a daylight-saving change cannot be told apart when
    // read back.
    [[nodiscard]] QString toIso8601() const;

    [[nodiscard]] qint64 toMicrosSinceEpoch() const { return m_micros; }
    [[nodiscard]] qint64 toMillisSinceEpoch() const;
    [[nodiscard]] bool isUtc() const { return m_utc; }
    [[nodiscard]] Timestamp toUtc() const { return fromMicrosSinceEpoch(m_micros, true); }
    [[nodiscard]] Timestamp toLocal() const { return fromMicrosSinceEpoch(m_micros, false); }
    // Millisecond precision: the microseconds within the millisecond are dropped.
    [[nodiscard]] QDateTime toQDateTime() const;
    // As toQDateTime(), but a timestamp read from a text with an offset ("+05:30") is given at
    // that offset, so its clock digits and date read as the text wrote them. For display only.
    [[nodiscard]] QDateTime toQDateTimeAsWritten() const;

    friend bool operator==(const Timestamp& a, const Timestamp& b)
    {
        return a.m_micros == b.m_micros;
    }
    friend std::strong_ordering operator<=>(const Timestamp& a, const Timestamp& b)
    {
        return a.m_micros <=> b.m_micros;
    }

private:
    Timestamp(qint64 micros, bool utc)
        : m_micros(micros)
        , m_utc(utc)
    {
    }

    qint64 m_micros = 0;
    bool m_utc = true;
    // The offset of the text it was read from, in minutes east of UTC; 0 for any other.
    qint32 m_writtenOffsetMinutes = 0;
};
