#include "support/test_registry.h"

#include "utils/clock.h"
#include "utils/timestamp.h"

#include <QDateTime>
#include <QTest>

#include <ctime>

using namespace Qt::Literals::StringLiterals;

namespace {
// Central European rules without tzdata: UTC+1 in winter, UTC+2 from the last Sunday of March
// (02:00) to the last Sunday of October (03:00).
constexpr char kZoneRule[] = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr qint64 kMay1st102030Utc = 1714558830LL * 1000000; // 2024-05-01T10:20:30Z
} // namespace

class TestTimestamp final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_savedZone = qgetenv("TZ");
        m_hadZone = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", kZoneRule);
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
        Clock::setOverride({});
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("utc");

        QTest::newRow("date only is local midnight") << "2024-05-01"
                                                     << "2024-05-01T00:00:00.000" << false;
        QTest::newRow("local date-time") << "2024-05-01T10:20:30"
                                         << "2024-05-01T10:20:30.000" << false;
        QTest::newRow("local with fraction") << "2024-05-01T10:20:30.5"
                                             << "2024-05-01T10:20:30.500" << false;
        QTest::newRow("local without seconds") << "2024-01-15T08:05"
                                               << "2024-01-15T08:05:00.000" << false;
        QTest::newRow("space separates date and time") << "2024-05-01 10:20:30Z"
                                                       << "2024-05-01T10:20:30.000Z" << true;
        QTest::newRow("zulu millis") << "2024-05-01T10:20:30.123Z"
                                     << "2024-05-01T10:20:30.123Z" << true;
        QTest::newRow("lower-case zulu") << "2024-05-01t10:20:30z"
                                         << "2024-05-01T10:20:30.000Z" << true;
        QTest::newRow("micros kept") << "2024-05-01T10:20:30.123456Z"
                                     << "2024-05-01T10:20:30.123456Z" << true;
        QTest::newRow("zero micro digits not written") << "2024-05-01T10:20:30.123000Z"
                                                       << "2024-05-01T10:20:30.123Z" << true;
        QTest::newRow("only micro digits") << "2024-05-01T10:20:30.000007Z"
                                           << "2024-05-01T10:20:30.000007Z" << true;
        QTest::newRow("digits beyond micros dropped") << "2024-05-01T10:20:30.1234569Z"
                                                      << "2024-05-01T10:20:30.123456Z" << true;
        QTest::newRow("comma fraction") << "2024-05-01T10:20:30,25Z"
                                        << "2024-05-01T10:20:30.250Z" << true;
        QTest::newRow("positive offset becomes utc") << "2024-05-01T12:20:30+02:00"
                                                     << "2024-05-01T10:20:30.000Z" << true;
        QTest::newRow("negative offset crosses midnight") << "2024-05-01T22:30:00-03:30"
                                                          << "2024-05-02T02:00:00.000Z" << true;
        QTest::newRow("offset without colon") << "2024-05-01T12:20:30+0200"
                                              << "2024-05-01T10:20:30.000Z" << true;
        QTest::newRow("offset in hours") << "2024-05-01T12:20:30+02"
                                         << "2024-05-01T10:20:30.000Z" << true;
        QTest::newRow("zero offset") << "2024-05-01T10:20:30.5+00:00"
                                     << "2024-05-01T10:20:30.500Z" << true;
        QTest::newRow("leap day") << "2024-02-29T00:00:00Z"
                                  << "2024-02-29T00:00:00.000Z" << true;
        QTest::newRow("local time skipped by the spring change moves forward")
            << "2024-03-31T02:30:00"
            << "2024-03-31T03:30:00.000" << false;
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QFETCH(bool, utc);
        const auto time = Timestamp::parseIso8601(text);
        QVERIFY(time);
        QCOMPARE(time->isUtc(), utc);
        QCOMPARE(time->toIso8601(), written);
        const auto again = Timestamp::parseIso8601(written);
        QVERIFY(again);
        QCOMPARE(again->toMicrosSinceEpoch(), time->toMicrosSinceEpoch());
        QCOMPARE(again->isUtc(), utc);
    }

    void parseGivesTheInstant_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("micros");
        QTest::newRow("utc") << "2024-05-01T10:20:30Z" << kMay1st102030Utc;
        QTest::newRow("offset") << "2024-05-01T11:50:30.000001+01:30" << kMay1st102030Utc + 1;
        QTest::newRow("local summer time is two hours ahead")
            << "2024-05-01T12:20:30" << kMay1st102030Utc;
        QTest::newRow("local winter time is one hour ahead")
            << "2024-01-15T09:00:00" << 1705305600LL * 1000000;
        QTest::newRow("before the epoch") << "1969-12-31T23:59:59.999999Z" << qint64(-1);
    }

    void parseGivesTheInstant()
    {
        QFETCH(QString, text);
        QFETCH(qint64, micros);
        const auto time = Timestamp::parseIso8601(text);
        QVERIFY(time);
        QCOMPARE(time->toMicrosSinceEpoch(), micros);
    }

    void parseRejects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("word") << "yesterday";
        QTest::newRow("surrounding space") << " 2024-05-01";
        QTest::newRow("short fields") << "2024-5-1";
        QTest::newRow("month 13") << "2024-13-01";
        QTest::newRow("february 30") << "2024-02-30";
        QTest::newRow("no leap day in 2023") << "2023-02-29";
        QTest::newRow("hour 25") << "2024-05-01T25:00:00";
        QTest::newRow("minute 60") << "2024-05-01T10:60";
        QTest::newRow("second 60") << "2024-05-01T10:20:60Z";
        QTest::newRow("hour alone") << "2024-05-01T10";
        QTest::newRow("empty fraction") << "2024-05-01T10:20:30.Z";
        QTest::newRow("trailing text") << "2024-05-01T10:20:30Zjunk";
        QTest::newRow("zone on a date") << "2024-05-01Z";
        QTest::newRow("cut offset") << "2024-05-01T10:20:30+02:0";
        QTest::newRow("offset hour 24") << "2024-05-01T10:20:30+24:00";
        QTest::newRow("bad separator") << "2024-05-01X10:20:30";
    }

    void parseRejects()
    {
        QFETCH(QString, text);
        QVERIFY(!Timestamp::parseIso8601(text));
    }

    void format_data()
    {
        QTest::addColumn<qint64>("micros");
        QTest::addColumn<bool>("utc");
        QTest::addColumn<QString>("written");
        QTest::newRow("epoch utc") << qint64(0) << true << "1970-01-01T00:00:00.000Z";
        QTest::newRow("epoch local") << qint64(0) << false << "1970-01-01T01:00:00.000";
        QTest::newRow("one micro") << qint64(1) << true << "1970-01-01T00:00:00.000001Z";
        QTest::newRow("one micro before the epoch")
            << qint64(-1) << true << "1969-12-31T23:59:59.999999Z";
        QTest::newRow("local micro before the epoch")
            << qint64(-1) << false << "1970-01-01T00:59:59.999999";
        QTest::newRow("millis only")
            << kMay1st102030Utc + 7000 << true << "2024-05-01T10:20:30.007Z";
        QTest::newRow("local summer")
            << kMay1st102030Utc + 123456 << false << "2024-05-01T12:20:30.123456";
    }

    void format()
    {
        QFETCH(qint64, micros);
        QFETCH(bool, utc);
        QFETCH(QString, written);
        QCOMPARE(Timestamp::fromMicrosSinceEpoch(micros, utc).toIso8601(), written);
    }

    void nowReadsTheClock()
    {
        Clock::setOverride([] { return kMay1st102030Utc + 250000; });
        const Timestamp local = Timestamp::now();
        const Timestamp utc = Timestamp::nowUtc();
        Clock::setOverride({});
        QVERIFY(!local.isUtc());
        QVERIFY(utc.isUtc());
        QCOMPARE(local.toMicrosSinceEpoch(), kMay1st102030Utc + 250000);
        QCOMPARE(local.toIso8601(), QStringLiteral("2024-05-01T12:20:30.250"));
        QCOMPARE(utc.toIso8601(), QStringLiteral("2024-05-01T10:20:30.250Z"));
    }

    void zoneChangesKeepTheInstant()
    {
        const Timestamp utc = Timestamp::fromMicrosSinceEpoch(kMay1st102030Utc + 5, true);
        const Timestamp local = utc.toLocal();
        QVERIFY(!local.isUtc());
        QVERIFY(local.toUtc().isUtc());
        QCOMPARE(local.toMicrosSinceEpoch(), utc.toMicrosSinceEpoch());
        QCOMPARE(local.toIso8601(), QStringLiteral("2024-05-01T12:20:30.000005"));
        QCOMPARE(local, utc);
    }

    void comparesInstants()
    {
        const Timestamp earlier = Timestamp::fromMicrosSinceEpoch(100, true);
        const Timestamp later = Timestamp::fromMicrosSinceEpoch(101, false);
        QVERIFY(earlier < later);
        QVERIFY(later > earlier);
        QVERIFY(earlier != later);
        QVERIFY(earlier <= Timestamp::fromMicrosSinceEpoch(100, false));
        QCOMPARE(Timestamp(), Timestamp::fromMicrosSinceEpoch(0, true));
    }

    void convertsToQDateTime_data()
    {
        QTest::addColumn<bool>("utc");
        QTest::newRow("utc") << true;
        QTest::newRow("local") << false;
    }

    void convertsToQDateTime()
    {
        QFETCH(bool, utc);
        const Timestamp time = Timestamp::fromMicrosSinceEpoch(kMay1st102030Utc + 1999, utc);
        const QDateTime dateTime = time.toQDateTime();
        QCOMPARE(dateTime.toMSecsSinceEpoch(), kMay1st102030Utc / 1000 + 1);
        QCOMPARE(dateTime.timeSpec(), utc ? Qt::UTC : Qt::LocalTime);
        const Timestamp back = Timestamp::fromQDateTime(dateTime);
        QCOMPARE(back.isUtc(), utc);
        QCOMPARE(back.toMicrosSinceEpoch(), kMay1st102030Utc + 1000);
    }

    // The clock digits and date of the text, at its own offset; the instant stays the same.
    void showsTheTimeAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("offset east") << u"2024-05-01T10:20:30+05:30"_s << u"2024-05-01 10:20"_s;
        QTest::newRow("offset west over midnight")
            << u"2024-05-01T23:10:00-04:00"_s << u"2024-05-01 23:10"_s;
        QTest::newRow("compact offset") << u"2024-05-01T10:20:00+0200"_s << u"2024-05-01 10:20"_s;
        QTest::newRow("zero offset") << u"2024-05-01T10:20:00+00:00"_s << u"2024-05-01 10:20"_s;
        QTest::newRow("utc") << u"2024-05-01T10:20:00Z"_s << u"2024-05-01 10:20"_s;
        QTest::newRow("no zone") << u"2024-05-01T10:20:00"_s << u"2024-05-01 10:20"_s;
    }
    void showsTheTimeAsWritten()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        const std::optional<Timestamp> time = Timestamp::parseIso8601(text);
        QVERIFY(time);
        const QDateTime written = time->toQDateTimeAsWritten();
        QCOMPARE(written.toString(u"yyyy-MM-dd HH:mm"_s), shown);
        QCOMPARE(written.toMSecsSinceEpoch(), time->toMillisSinceEpoch());
        QCOMPARE(time->toUtc().toQDateTimeAsWritten().timeSpec(), Qt::UTC);
    }

private:
    QByteArray m_savedZone;
    bool m_hadZone = false;
};

KELD_TEST(TestTimestamp);
#include "tst_timestamp.moc"
