#include "support/test_clock.h"
#include "support/test_registry.h"

#include "utils/task_visuals.h"

#include <QDateTime>
#include <QTest>

namespace {

// A local time on the given day of March 2024, relative to the scripted today (10 March).
Timestamp taskDatesLocal(int day, int hour)
{
    return Timestamp::fromQDateTime(QDateTime(QDate(2024, 3, day), QTime(hour, 0), Qt::LocalTime));
}

} // namespace

// The due-date captions and the overdue rule of the task screens.
class TestDomainTaskDates final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captions_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("caption");
        QTest::newRow("today early") << 10 << 0 << "Today";
        QTest::newRow("today late") << 10 << 23 << "Today";
        QTest::newRow("tomorrow") << 11 << 9 << "Tomorrow";
        QTest::newRow("yesterday") << 9 << 23 << "Yesterday";
        QTest::newRow("two days ahead") << 12 << 9 << "12 Mar";
        QTest::newRow("first of the month") << 1 << 9 << "1 Mar";
    }

    void captions()
    {
        QFETCH(int, day);
        QFETCH(int, hour);
        QFETCH(QString, caption);
        TestClock clock(taskDatesLocal(10, 12).toMicrosSinceEpoch());
        QCOMPARE(formatTaskDueDate(taskDatesLocal(day, hour)).value_or(QStringLiteral("none")),
                 caption);
    }

    void noDueDate()
    {
        QVERIFY(!formatTaskDueDate(std::nullopt));
        QVERIFY(!isTaskOverdue(QStringLiteral("PENDING"), std::nullopt));
    }

    void overdue_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("overdue");
        QTest::newRow("pending last week") << "pending" << 3 << true;
        QTest::newRow("blocked last week") << "BLOCKED" << 3 << false;
        QTest::newRow("completed yesterday") << "COMPLETED" << 9 << false;
        QTest::newRow("cancelled yesterday") << "cancelled" << 9 << false;
        QTest::newRow("done yesterday counts") << "DONE" << 9 << true;
        QTest::newRow("due later today") << "IN_PROGRESS" << 10 << false;
    }

    void overdue()
    {
        QFETCH(QString, status);
        QFETCH(int, day);
        QFETCH(bool, overdue);
        TestClock clock(taskDatesLocal(10, 12).toMicrosSinceEpoch());
        QCOMPARE(isTaskOverdue(status, taskDatesLocal(day, day == 10 ? 18 : 9)), overdue);
    }

    void utcDueDateUsesItsOwnDay()
    {
        TestClock clock(taskDatesLocal(10, 12).toMicrosSinceEpoch());
        const auto noonUtc = Timestamp::parseIso8601(QStringLiteral("2024-03-12T12:00:00Z"));
        QCOMPARE(formatTaskDueDate(noonUtc).value_or(QString()), QStringLiteral("12 Mar"));
    }
};

KELD_TEST(TestDomainTaskDates);
#include "tst_domain_task_dates.moc"
