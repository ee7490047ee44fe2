#include "support/test_clock.h"
#include "support/test_registry.h"

#include "utils/cadence_label.h"
#include "utils/cron_display.h"
#include "utils/currency_symbols.h"
#include "utils/format_utils.h"
#include "utils/reading_time.h"

#include <QTest>

// The display helpers of counts, ages, reading times, cadences, review schedules and currencies.
class TestDomainDisplayHelpers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void counts_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("negative") << qint64(-5000) << "-5000";
        QTest::newRow("1,000") << qint64(1000) << "1.0K";
        QTest::newRow("12,345") << qint64(12345) << "12.3K";
        QTest::newRow("999,949") << qint64(999949) << "999.9K";
        // Never "1000.0K": the thousands that round up to a thousand read as millions.
        QTest::newRow("999,999") << qint64(999999) << "1.0M";
        QTest::newRow("999,950") << qint64(999950) << "1.0M";
        QTest::newRow("1,000,000") << qint64(1000000) << "1.0M";
        QTest::newRow("1,500,000") << qint64(1500000) << "1.5M";
    }

    void counts()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(FormatUtils::formatCount(count), text);
    }

    void relativeTimes_data()
    {
        QTest::addColumn<bool>("given");
        QTest::addColumn<qint64>("agoMillis");
        QTest::addColumn<QString>("text");
        const qint64 second = 1000;
        const qint64 day = 86400 * second;
        QTest::newRow("never") << false << qint64(0) << "Never";
        QTest::newRow("59.9 s") << true << qint64(59900) << "59s ago";
        QTest::newRow("60 s") << true << 60 * second << "1m ago";
        QTest::newRow("23 h 59 min") << true << (23 * 3600 + 59 * 60) * second << "23h ago";
        QTest::newRow("24 h") << true << day << "1d ago";
        QTest::newRow("29 days") << true << 29 * day << "29d ago";
        QTest::newRow("30 days") << true << 30 * day << "1mo ago";
        QTest::newRow("364 days") << true << 364 * day << "12mo ago";
        QTest::newRow("365 days") << true << 365 * day << "1y ago";
        // A future time never reads as a negative age.
        QTest::newRow("an hour ahead") << true << -3600 * second << "0s ago";
    }

    void relativeTimes()
    {
        QFETCH(bool, given);
        QFETCH(qint64, agoMillis);
        QFETCH(QString, text);
        TestClock clock;
        const Timestamp time =
            Timestamp::fromMicrosSinceEpoch(clock.nowMicros() - agoMillis * 1000, true);
        QCOMPARE(
            FormatUtils::formatRelativeTime(given ? std::optional<Timestamp>(time) : std::nullopt),
            text);
    }

    void readingTimes_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("minutes");
        QTest::newRow("empty") << "" << 0 << 0;
        QTest::newRow("only a fenced block") << "```\nint a = 1;\n```" << 0 << 0;
        QTest::newRow("only a tilde block") << "~~~\ncode here\n~~~" << 0 << 0;
        QTest::newRow("one word") << "Hello" << 1 << 1;
        QTest::newRow("150 words") << QString(QStringLiteral("w ")).repeated(150) << 150 << 1;
        QTest::newRow("151 words") << QString(QStringLiteral("w ")).repeated(151) << 151 << 2;
        QTest::newRow("link text, not its address")
            << "[two words](https://example.com/a b)" << 2 << 1;
        QTest::newRow("image counts nothing") << "![alt text here](img.png)" << 0 << 0;
        QTest::newRow("inline code of two words") << "`two words`" << 2 << 1;
        QTest::newRow("heading of two words") << "## Two words" << 2 << 1;
        QTest::newRow("table row and separator") << "| one | two |\n|---|:--:|" << 2 << 1;
        QTest::newRow("bare address") << "see https://example.com now" << 2 << 1;
        QTest::newRow("emphasis and list marks") << "- **bold** _it_\n1. ~~gone~~" << 3 << 1;
        QTest::newRow("rule and quote") << "> quoted\n\n***\n" << 1 << 1;
        QTest::newRow("html tag") << "<b>bold</b> text" << 2 << 1;
    }

    void readingTimes()
    {
        QFETCH(QString, markdown);
        QFETCH(int, words);
        QFETCH(int, minutes);
        const ReadingTime time = ReadingTime::estimate(markdown);
        QCOMPARE(time.words(), words);
        QCOMPARE(time.minutes(), minutes);
    }

    void readingTimeLabels_data()
    {
        QTest::addColumn<int>("words");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << 0 << QString::fromUtf8("≈ 0 min read · 0 words");
        QTest::newRow("1,234") << 1234 << QString::fromUtf8("≈ 9 min read · 1,234 words");
        QTest::newRow("512") << 512 << QString::fromUtf8("≈ 4 min read · 512 words");
    }

    void readingTimeLabels()
    {
        QFETCH(int, words);
        QFETCH(QString, label);
        QCOMPARE(ReadingTime::estimate(QString(QStringLiteral("w ")).repeated(words)).label(),
                 label);
    }

    void thousands_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1,000";
        QTest::newRow("1234567") << qint64(1234567) << "1,234,567";
    }

    void thousands()
    {
        QFETCH(qint64, number);
        QFETCH(QString, text);
        QCOMPARE(ReadingTime::withThousands(number), text);
    }

    void cadences_data()
    {
        QTest::addColumn<QString>("cron");
        QTest::addColumn<qint64>("interval");
        QTest::addColumn<QString>("label");
        // An interval of -1 stands for none.
        QTest::newRow("1440") << "" << qint64(1440) << "Every day";
        QTest::newRow("2880") << "" << qint64(2880) << "Every 2 days";
        QTest::newRow("60") << "" << qint64(60) << "Every hour";
        QTest::newRow("120 wins over cron") << "0 9 * * *" << qint64(120) << "Every 2 hours";
        QTest::newRow("90") << "" << qint64(90) << "Every 90 minutes";
        QTest::newRow("1") << "" << qint64(1) << "Every minute";
        QTest::newRow("0 falls through") << "0 9 * * *" << qint64(0) << "Every day at 9:00 AM";
        QTest::newRow("no cron") << "  " << qint64(-1) << "On a custom schedule";
        QTest::newRow("weekdays") << "0 9 * * 1-5" << qint64(-1) << "Weekdays at 9:00 AM";
        QTest::newRow("MON-FRI") << " 0 9 * * mon-fri " << qint64(-1) << "Weekdays at 9:00 AM";
        QTest::newRow("monday") << "30 8 * * mon" << qint64(-1) << "Every Monday at 8:30 AM";
        QTest::newRow("sunday as 7") << "5 13 ? * 7" << qint64(-1) << "Every Sunday at 1:05 PM";
        QTest::newRow("midnight") << "0 0 * * *" << qint64(-1) << "Every day at 12:00 AM";
        QTest::newRow("noon") << "0 12 * * ?" << qint64(-1) << "Every day at 12:00 PM";
        QTest::newRow("fixed day of month") << "0 9 1 * *" << qint64(-1) << "On a custom schedule";
        QTest::newRow("stepped minute") << "*/15 * * * *" << qint64(-1) << "On a custom schedule";
        QTest::newRow("six fields") << "0 0 9 * * *" << qint64(-1) << "On a custom schedule";
        QTest::newRow("a list of days") << "0 9 * * 1,3" << qint64(-1) << "On a custom schedule";
        QTest::newRow("a full day name")
            << "0 9 * * Monday" << qint64(-1) << "On a custom schedule";
    }

    void cadences()
    {
        QFETCH(QString, cron);
        QFETCH(qint64, interval);
        QFETCH(QString, label);
        QCOMPARE(cadenceLabel(cron.isEmpty() ? std::nullopt : std::optional<QString>(cron),
                              interval < 0 ? std::nullopt : std::optional<qint64>(interval)),
                 label);
    }

    void reviewSchedules_data()
    {
        QTest::addColumn<QString>("cron");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("monday at 9") << "0 9 * * 1"
                                     << "Monday mornings"
                                     << "";
        QTest::newRow("monday at 8, blanks") << "  0 8 * * 1 "
                                             << "Monday mornings"
                                             << "";
        QTest::newRow("sunday") << "0 8 * * 0"
                                << "Sunday mornings"
                                << "";
        QTest::newRow("daily at 7") << "0 7 * * *"
                                    << "Every morning"
                                    << "";
        QTest::newRow("daily at 6:30") << "30 6 * * *"
                                       << "Every morning"
                                       << "";
        QTest::newRow("first of month") << "0 8 1 * *"
                                        << "First of the month"
                                        << "";
        QTest::newRow("mid-month") << "0 9 15 * *"
                                   << "Mid-month"
                                   << "";
        // An evening schedule is no morning one.
        QTest::newRow("daily at 20:00") << "0 20 * * *"
                                        << "Custom schedule"
                                        << "0 20 * * *";
        QTest::newRow("tuesday at 10") << "0 10 * * 2"
                                       << "Custom schedule"
                                       << "0 10 * * 2";
        QTest::newRow("question mark is no wildcard") << "0 9 ? * *"
                                                      << "Custom schedule"
                                                      << "0 9 ? * *";
        QTest::newRow("four fields") << " 0 9 * * "
                                     << "Custom schedule"
                                     << "0 9 * *";
    }

    void reviewSchedules()
    {
        QFETCH(QString, cron);
        QFETCH(QString, label);
        QFETCH(QString, tooltip);
        QCOMPARE(cronToLabel(cron), label);
        QCOMPARE(cronTooltip(cron), tooltip);
    }

    void currencies_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("usd") << "usd"
                             << "$";
        QTest::newRow("EUR") << "EUR" << QString::fromUtf8("€");
        QTest::newRow("inr") << "inr" << QString::fromUtf8("₹");
        QTest::newRow("hkd") << "hkd"
                             << "HK$";
        QTest::newRow("unknown") << "xyz"
                                 << "XYZ";
    }

    void currencies()
    {
        QFETCH(QString, code);
        QFETCH(QString, symbol);
        QCOMPARE(currencySymbol(code), symbol);
    }
};

KELD_TEST(TestDomainDisplayHelpers);
#include "tst_domain_display_helpers.moc"
