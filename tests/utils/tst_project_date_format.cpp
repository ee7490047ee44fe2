#include "support/test_registry.h"

#include "utils/project_date_format.h"

#include <QTest>

class TestProjectDateFormat final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void format_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain date, day without leading zero") << "2025-03-07"
                                                              << "7 Mar 2025";
        QTest::newRow("first month") << "2026-01-31"
                                     << "31 Jan 2026";
        QTest::newRow("last month") << "2026-12-01"
                                    << "1 Dec 2026";
        QTest::newRow("UTC time late in the day keeps its own date") << "2025-03-07T23:30:00Z"
                                                                     << "7 Mar 2025";
        QTest::newRow("offset time shows its UTC date") << "2025-03-07T01:00:00+02:00"
                                                        << "6 Mar 2025";
        QTest::newRow("local time with fraction") << "2025-09-15T10:20:30.123"
                                                  << "15 Sep 2025";
        QTest::newRow("blanks around a date") << "  2025-03-07 "
                                              << "7 Mar 2025";
        QTest::newRow("words stay as written") << "next spring"
                                               << "next spring";
        QTest::newRow("month that does not exist stays") << "2025-13-01"
                                                         << "2025-13-01";
        QTest::newRow("day that does not exist stays") << "2025-02-30"
                                                       << "2025-02-30";
        QTest::newRow("partial date stays") << "2025-03"
                                            << "2025-03";
        QTest::newRow("empty stays empty") << ""
                                           << "";
    }

    void format()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(formatProjectDate(text), shown);
    }
};

KELD_TEST(TestProjectDateFormat);
#include "tst_project_date_format.moc"
