#include "support/test_registry.h"

#include "utils/playbook_date_format.h"

#include <QDateTime>
#include <QTest>

class TestPlaybookDateFormat final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formatsInTheTimestampsOwnZone_data()
    {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("text");
        QTest::newRow("single-digit day has no leading zero") << "2026-03-01T09:00:00Z"
                                                              << "1 Mar 2026";
        QTest::newRow("last day of the year") << "2025-12-31T12:00:00Z"
                                              << "31 Dec 2025";
        QTest::newRow("late UTC time keeps its UTC date") << "2026-05-31T23:30:00Z"
                                                          << "31 May 2026";
        QTest::newRow("an offset is read as its UTC instant") << "2026-06-01T01:30:00+02:00"
                                                              << "31 May 2026";
        QTest::newRow("a date alone is local midnight") << "2026-01-05"
                                                        << "5 Jan 2026";
    }

    void formatsInTheTimestampsOwnZone()
    {
        QFETCH(QString, iso);
        const std::optional<Timestamp> time = Timestamp::parseIso8601(iso);
        QVERIFY(time);
        QTEST(formatPlaybookDate(*time), "text");
    }

    void localTimeShowsItsLocalDate()
    {
        const QDateTime lateEvening(QDate(2026, 2, 28), QTime(23, 45), Qt::LocalTime);
        const Timestamp local =
            Timestamp::fromMicrosSinceEpoch(lateEvening.toMSecsSinceEpoch() * 1000, false);
        QCOMPARE(formatPlaybookDate(local), QStringLiteral("28 Feb 2026"));
    }

    void monthNamesClamp_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 1 << "Jan";
        QTest::newRow("last") << 12 << "Dec";
        QTest::newRow("below the range") << 0 << "Jan";
        QTest::newRow("above the range") << 13 << "Dec";
    }

    void monthNamesClamp()
    {
        QFETCH(int, month);
        QTEST(playbookMonthName(month), "name");
    }
};

KELD_TEST(TestPlaybookDateFormat);
#include "tst_playbook_date_format.moc"
