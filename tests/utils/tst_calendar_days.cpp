#include "support/test_registry.h"

#include "utils/calendar_days.h"
#include "utils/timestamp.h"

#include <QDateTime>
#include <QTest>

#include <ctime>

namespace {

// Central European time with its summer time, so that local days differ from UTC days.
constexpr char kCalendarDaysZone[] = "CET-1CEST,M3.5.0,M10.5.0/3";

QDateTime calendarDaysLocal(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
}

} // namespace

// Day labels count local calendar days, not 24-hour periods.
class TestCalendarDays final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_hadZone = qEnvironmentVariableIsSet("TZ");
        m_savedZone = qgetenv("TZ");
        qputenv("TZ", kCalendarDaysZone);
        tzset();
    }

    void cleanupTestCase()
    {
        if (m_hadZone) {
            qputenv("TZ", m_savedZone);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

    void days_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<qint64>("days");
        QTest::newRow("later the same day")
            << calendarDaysLocal(2026, 12, 29, 1) << calendarDaysLocal(2026, 12, 29, 23) << 0LL;
        QTest::newRow("an hour ahead across midnight")
            << calendarDaysLocal(2026, 12, 29, 23, 30) << calendarDaysLocal(2026, 12, 30, 0, 30)
            << 1LL;
        QTest::newRow("29 Dec to 31 Dec at noon, under 48 hours")
            << calendarDaysLocal(2026, 12, 29, 13) << calendarDaysLocal(2026, 12, 31, 12) << 2LL;
        QTest::newRow("30 hours ahead of 23:00")
            << calendarDaysLocal(2026, 12, 29, 23) << calendarDaysLocal(2026, 12, 31, 5) << 2LL;
        QTest::newRow("47 hours ahead of 00:30") << calendarDaysLocal(2026, 12, 29, 0, 30)
                                                 << calendarDaysLocal(2026, 12, 30, 23, 30) << 1LL;
        QTest::newRow("two hours back across midnight")
            << calendarDaysLocal(2026, 12, 30, 1) << calendarDaysLocal(2026, 12, 29, 23) << -1LL;
        QTest::newRow("across the year")
            << calendarDaysLocal(2026, 12, 31, 22) << calendarDaysLocal(2027, 1, 2, 1) << 2LL;
        QTest::newRow("the short day of summer time")
            << calendarDaysLocal(2024, 3, 30, 23) << calendarDaysLocal(2024, 4, 1, 0, 30) << 2LL;
        QTest::newRow("the long day of winter time")
            << calendarDaysLocal(2024, 10, 27, 0, 30) << calendarDaysLocal(2024, 10, 27, 23, 59)
            << 0LL;
        // 23:30 UTC on 29 Dec is 00:30 on 30 Dec here.
        QTest::newRow("a UTC time counts by its local day")
            << calendarDaysLocal(2026, 12, 29, 12)
            << QDateTime(QDate(2026, 12, 29), QTime(23, 30), Qt::UTC) << 1LL;
    }

    void days()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(qint64, days);
        QCOMPARE(calendarDaysBetween(from, to), days);
        QCOMPARE(calendarDaysBetween(Timestamp::fromQDateTime(from), Timestamp::fromQDateTime(to)),
                 days);
    }

private:
    bool m_hadZone = false;
    QByteArray m_savedZone;
};

KELD_TEST(TestCalendarDays);
#include "tst_calendar_days.moc"
