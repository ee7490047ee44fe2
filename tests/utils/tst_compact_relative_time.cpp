#include "support/test_clock.h"
#include "support/test_registry.h"

#include "utils/compact_relative_time.h"

#include <QTest>

class TestCompactRelativeTime final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void text_data()
    {
        QTest::addColumn<qint64>("agoSeconds");
        QTest::addColumn<QString>("text");
        constexpr qint64 minute = 60;
        constexpr qint64 hour = 60 * minute;
        constexpr qint64 day = 24 * hour;
        QTest::newRow("30 seconds") << qint64(30) << "now";
        QTest::newRow("59 seconds") << qint64(59) << "now";
        QTest::newRow("in the future") << qint64(-300) << "now";
        QTest::newRow("90 seconds") << qint64(90) << "1m";
        QTest::newRow("59 minutes 59 seconds") << 59 * minute + 59 << "59m";
        QTest::newRow("one hour") << hour << "1h";
        QTest::newRow("23 hours 59 minutes") << 23 * hour + 59 * minute << "23h";
        QTest::newRow("one day") << day << "1d";
        QTest::newRow("6 days") << 6 * day << "6d";
        QTest::newRow("6 days 23 hours") << 6 * day + 23 * hour << "6d";
        QTest::newRow("7 days") << 7 * day << "1w";
        QTest::newRow("13 days") << 13 * day << "1w";
        QTest::newRow("14 days") << 14 * day << "2w";
        QTest::newRow("a year") << 365 * day << "52w";
    }

    void text()
    {
        QFETCH(qint64, agoSeconds);
        QFETCH(QString, text);
        TestClock clock;
        const Timestamp time =
            Timestamp::fromMicrosSinceEpoch(clock.nowMicros() - agoSeconds * 1'000'000, true);
        QCOMPARE(compactRelativeTime(time), text);
    }
};

KELD_TEST(TestCompactRelativeTime);
#include "tst_compact_relative_time.moc"
