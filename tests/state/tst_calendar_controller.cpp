#include "support/await_task.h"
#include "support/test_registry.h"

#include "controller_close_check.h"
#include "services/tst_dio_client_support.h"

#include "repositories/calendar_event_repository.h"
#include "state/office/calendar_controller.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using CalendarJson = nlohmann::ordered_json;

FakeService::Reply calendarEvents(const CalendarJson& events)
{
    return FakeService::Reply::json({{"status", "success"}, {"data", {{"items", events}}}});
}

CalendarJson calendarEvent(const char* id, const char* date, const char* type)
{
    return {{"id", id},
            {"userId", "me"},
            {"title", id},
            {"date", date},
            {"type", type},
            {"status", "ACTIVE"},
            {"createdAt", "2024-01-01T00:00:00Z"},
            {"updatedAt", "2024-01-01T00:00:00Z"}};
}

std::unique_ptr<CalendarController> calendarController()
{
    return std::make_unique<CalendarController>(
        CalendarController::Inputs{.fetchEvents = []() -> QCoro::Task<QList<TrackedEvent>> {
            const CalendarEventRepository repository;
            auto reading = repository.getEvents();
            const PaginatedResponse<TrackedEvent> page = co_await std::move(reading);
            co_return page.items();
        }});
}

// Local noon of a day, as the calendar picks it.
QDateTime calendarDay(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0));
}

} // namespace

class TestCalendarController final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup() { m_fixture.tearDown(); }

    // A failed read is the error with retry, never an empty calendar; a retry reads again.
    void failedReadIsAnError()
    {
        m_fixture.fake().on("GET", u"/events"_s,
                            QList<FakeService::Reply>{FakeService::Reply::empty(500),
                                                      calendarEvents(CalendarJson::array())});
        auto calendar = calendarController();
        TestAwait::awaitTask(calendar->load());
        QCOMPARE(calendar->phase(), CalendarController::Phase::error);
        QCOMPARE(calendar->errorText(), u"Failed to load events"_s);
        TestAwait::awaitTask(calendar->load());
        QCOMPARE(calendar->phase(), CalendarController::Phase::content);
        QVERIFY(calendar->events().isEmpty());
    }

    // Religious and patriotic days fall on their month and day of every year; anything else on
    // its own date.
    void eventsOfADay_data()
    {
        QTest::addColumn<QDateTime>("day");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("15 August 2025: the religious day only")
            << calendarDay(2025, 8, 15) << QStringList{u"feast"_s};
        QTest::newRow("15 August 2024: both")
            << calendarDay(2024, 8, 15) << QStringList{u"feast"_s, u"meeting"_s};
        QTest::newRow("16 August 2024: none") << calendarDay(2024, 8, 16) << QStringList{};
        QTest::newRow("26 January, any year: the patriotic day")
            << calendarDay(2031, 1, 26) << QStringList{u"republic"_s};
    }
    void eventsOfADay()
    {
        QFETCH(QDateTime, day);
        QFETCH(QStringList, ids);
        m_fixture.fake().on("GET", u"/events"_s,
                            calendarEvents({calendarEvent("feast", "2019-08-15", "RELIGIOUS"),
                                            calendarEvent("meeting", "2024-08-15", "MEETING"),
                                            calendarEvent("republic", "1950-01-26", "PATRIOTIC")}));
        auto calendar = calendarController();
        TestAwait::awaitTask(calendar->load());
        calendar->selectDate(day);
        QStringList found;
        for (const TrackedEvent& event : calendar->eventsForSelectedDate()) {
            found.append(event.id());
        }
        QCOMPARE(found, ids);
    }

    // Today reads "Today's Events"; another day its caption; every load lists today again.
    void headingAndReload()
    {
        m_fixture.fake().on("GET", u"/events"_s, calendarEvents(CalendarJson::array()));
        auto calendar = calendarController();
        TestAwait::awaitTask(calendar->load());
        QCOMPARE(calendar->heading(), u"Today's Events"_s);
        QCOMPARE(calendar->emptyText(), u"No events today"_s);
        calendar->selectDate(calendarDay(2025, 3, 5));
        QCOMPARE(calendar->heading(), u"Events for March 5, 2025"_s);
        QCOMPARE(calendar->emptyText(), u"No events scheduled"_s);
        TestAwait::awaitTask(calendar->load());
        QCOMPARE(calendar->heading(), u"Today's Events"_s);
    }

    // The assistant reads the count, "event" or "events", and each type by its value name.
    void snapshot_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("summary");
        QTest::newRow("none") << 0 << u"Nothing on the calendar."_s;
        QTest::newRow("one") << 1 << u"1 event"_s;
        QTest::newRow("two") << 2 << u"2 events"_s;
    }
    void snapshot()
    {
        QFETCH(int, count);
        QFETCH(QString, summary);
        CalendarJson events = CalendarJson::array();
        for (int i = 0; i < count; ++i) {
            events.push_back(calendarEvent(i == 0 ? "post" : "call", "2024-02-01T10:00:00Z",
                                           i == 0 ? "CONTENT_POST" : "MEETING"));
        }
        m_fixture.fake().on("GET", u"/events"_s, calendarEvents(events));
        auto calendar = calendarController();
        TestAwait::awaitTask(calendar->load());
        const ScreenSnapshot snapshot = calendar->buildScreenSnapshot();
        QCOMPARE(snapshot.source(), u"calendar"_s);
        QCOMPARE(snapshot.modules().size(), 1);
        const ScreenSnapshotModule& module = snapshot.modules().first();
        QCOMPARE(module.moduleId(), u"calendar.events"_s);
        QCOMPARE(module.itemCount(), qint64(count));
        QCOMPARE(module.summary(), std::optional<QString>(summary));
        const CalendarJson& listed = module.envelope().json().at("events");
        QCOMPARE(int(listed.size()), count);
        if (count > 0) {
            QCOMPARE(listed.at(0).at("type").get<std::string>(), std::string("contentPost"));
        }
    }

    void closedMidRequest()
    {
        ControllerCloseCheck::closesMidRequest<CalendarController>(
            m_fixture.fake(), "GET", u"/events"_s, calendarController(),
            [](CalendarController& calendar) { calendar.start(); });
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestCalendarController);
#include "tst_calendar_controller.moc"
