#include "support/test_registry.h"

#include "models/calendar_event_texts.h"
#include "utils/task_tag_color.h"
#include "utils/task_visuals.h"

#include <QDateTime>
#include <QTest>

namespace {

// 2024-03-05 10:00 local time.
Timestamp localNoonish()
{
    return Timestamp::fromQDateTime(QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::LocalTime));
}

TrackedEvent eventAt(const Timestamp& when, EventType type = EventType::Deadline)
{
    return TrackedEvent(
        TrackedEvent::Fields{.title = QStringLiteral("Budget vote"), .date = when, .type = type});
}

} // namespace

Q_DECLARE_METATYPE(TaskStatusTone)

class TestTaskVisuals final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void statusLabelsAndTones_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<TaskStatusTone>("tone");
        const TaskStatusTone secondary{TaskStatusTone::Kind::secondaryText};
        QTest::newRow("pending") << "PENDING"
                                 << "Not started" << secondary;
        QTest::newRow("in progress, any case")
            << "in_progress"
            << "Working on it" << TaskStatusTone{TaskStatusTone::Kind::inProgress};
        QTest::newRow("blocked") << "BLOCKED"
                                 << "Stuck" << TaskStatusTone{TaskStatusTone::Kind::blocked};
        QTest::newRow("done") << "DONE"
                              << "Done" << TaskStatusTone{TaskStatusTone::Kind::done};
        QTest::newRow("completed") << "COMPLETED"
                                   << "Done" << TaskStatusTone{TaskStatusTone::Kind::done};
        QTest::newRow("cancelled")
            << "CANCELLED"
            << "Cancelled" << TaskStatusTone{TaskStatusTone::Kind::tertiaryText};
        QTest::newRow("other wording falls back") << "ON_HOLD_by client"
                                                  << "On Hold By Client" << secondary;
    }
    void statusLabelsAndTones()
    {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(TaskStatusTone, tone);
        QCOMPARE(formatTaskStatus(status), label);
        QVERIFY(taskStatusTone(status) == tone);
    }

    void tagColors_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("entry");
        QTest::newRow("abc") << "abc" << 11;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("a") << "a" << int((0x811C9DC5u ^ 'a') * 0x01000193u % 12);
        // A code unit above 0xFF goes in whole, not byte by byte.
        QTest::newRow("wide unit")
            << QStringLiteral("\u00E9\u4E2D")
            << int(((((0x811C9DC5u ^ 0xE9u) * 0x01000193u) ^ 0x4E2Du) * 0x01000193u) % 12);
    }
    void tagColors()
    {
        QFETCH(QString, tag);
        QFETCH(int, entry);
        QCOMPARE(taskTagColorIndex(tag), std::size_t(entry));
    }

    void timeDisplay_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("expected");
        const auto at = [](int month, int day, int hour, int minute = 0) {
            return QDateTime(QDate(2024, month, day), QTime(hour, minute), Qt::LocalTime);
        };
        const QDateTime now = at(3, 5, 10);
        QTest::newRow("later today: clock time") << now << at(3, 5, 16) << "16:00";
        QTest::newRow("five past nine") << now << at(3, 5, 9, 5) << "09:05";
        QTest::newRow("midnight of the day") << now << at(3, 5, 0) << "Today";
        // Calendar days, not 24-hour periods.
        QTest::newRow("20 hours ahead is tomorrow") << now << at(3, 6, 6) << "Tomorrow";
        QTest::newRow("an hour ahead across midnight")
            << at(3, 5, 23, 30) << at(3, 6, 0, 30) << "Tomorrow";
        QTest::newRow("two hours back across midnight")
            << at(3, 6, 1) << at(3, 5, 23) << "Yesterday";
        QTest::newRow("30 hours ahead of 10:00 is tomorrow") << now << at(3, 6, 16) << "Tomorrow";
        QTest::newRow("30 hours ahead of 23:00 is two days")
            << at(12, 29, 23) << at(12, 31, 5) << "2d";
        QTest::newRow("29 Dec to 31 Dec at noon") << at(12, 29, 13) << at(12, 31, 12) << "2d";
        QTest::newRow("30 hours ago") << now << at(3, 4, 4) << "Yesterday";
        QTest::newRow("3 days") << now << at(3, 8, 11) << "3d";
        QTest::newRow("7 days") << now << at(3, 12, 11) << "7d";
        QTest::newRow("8 days ahead: the date") << now << at(3, 13, 9) << "13 Mar";
        QTest::newRow("9 days ahead: the date") << now << at(3, 14, 10) << "14 Mar";
    }
    void timeDisplay()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, when);
        QFETCH(QString, expected);
        QCOMPARE(CalendarEventTexts::timeDisplay(eventAt(Timestamp::fromQDateTime(when)),
                                                 Timestamp::fromQDateTime(now)),
                 expected);
    }

    void prompts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("tweet") << "Tweet"
                               << "Create a compelling tweet about the Deadline event: \"Budget "
                                  "vote\" happening on 05 Mar. Keep it engaging and under 280 "
                                  "characters.";
        QTest::newRow("facebook, lower case") << "facebook post"
                                              << "Write an engaging Facebook post about the "
                                                 "Deadline event: \"Budget vote\" scheduled for 05 "
                                                 "Mar. Make it informative and shareable.";
        QTest::newRow("video") << "Video"
                               << "Create a video script about the Deadline event: \"Budget "
                                  "vote\" taking place on 05 Mar. Include key talking points and "
                                  "a compelling narrative.";
        QTest::newRow("poster") << "Poster"
                                << "Design content for a poster promoting the Deadline event: "
                                   "\"Budget vote\" on 05 Mar. Include compelling headlines and "
                                   "key information.";
        QTest::newRow("other") << "Reel"
                               << "Create content about the Deadline event: \"Budget vote\" "
                                  "happening on 05 Mar.";
    }
    void prompts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, prompt);
        QCOMPARE(CalendarEventTexts::prefilledText(eventAt(localNoonish()), kind), prompt);
    }

    void typeTexts()
    {
        QCOMPARE(CalendarEventTexts::typeLabel(EventType::ContentPost),
                 QStringLiteral("Content Post"));
        QCOMPARE(CalendarEventTexts::typeLabel(EventType::TaskDue), QStringLiteral("Task Due"));
        QCOMPARE(CalendarEventTexts::typeIconAsset(EventType::Social),
                 QStringLiteral("assets/icons/website.svg"));
        QCOMPARE(CalendarEventTexts::typeIconAsset(EventType::ContentPost),
                 QStringLiteral("assets/icons/content_post.svg"));
    }
};

KELD_TEST(TestTaskVisuals);
#include "tst_task_visuals.moc"
