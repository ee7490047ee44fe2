#include "support/test_registry.h"

#include "models/calendar_event_texts.h"
#include "utils/task_tag_color.h"
#include "utils/task_visuals.h"

#include <QDateTime>
#include <QTest>

namespace {

constexpr qint64 kHour = qint64(3600) * 1000 * 1000;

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
        QTest::addColumn<qint64>("offset"); // micros from now
        QTest::addColumn<QString>("expected");
        QTest::newRow("20 hours ahead: clock time") << 20 * kHour << "06:00";
        QTest::newRow("five past nine") << -(55 * kHour / 60) << "09:05";
        QTest::newRow("30 hours ahead") << 30 * kHour << "Tomorrow";
        QTest::newRow("30 hours ago") << -30 * kHour << "Yesterday";
        QTest::newRow("3 days") << 72 * kHour + kHour << "3d";
        QTest::newRow("7 days") << 7 * 24 * kHour + kHour << "7d";
        QTest::newRow("9 days ahead: the date") << 9 * 24 * kHour << "14 Mar";
        QTest::newRow("midnight of the day") << -10 * kHour << "Today";
    }
    void timeDisplay()
    {
        QFETCH(qint64, offset);
        QFETCH(QString, expected);
        const Timestamp now = localNoonish();
        const Timestamp when =
            Timestamp::fromMicrosSinceEpoch(now.toMicrosSinceEpoch() + offset, false);
        QCOMPARE(CalendarEventTexts::timeDisplay(eventAt(when), now), expected);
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
