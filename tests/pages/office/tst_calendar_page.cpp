#include "support/gallery_support.h"
#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"

#include "pages/office/calendar_page.h"
#include "repositories/calendar_event_repository.h"
#include "theme/ui/elegant_calendar_widget.h"
#include "theme/ui/page_states.h"
#include "theme/ui/styled_text_label.h"

#include <QAbstractButton>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace {

using CalendarPageJson = nlohmann::ordered_json;

CalendarPageJson calendarPageEvent(const char* id, const char* title, const char* date,
                                   const char* type)
{
    return {{"id", id},
            {"userId", "me"},
            {"title", title},
            {"date", date},
            {"type", type},
            {"status", "ACTIVE"},
            {"createdAt", "2024-01-01T00:00:00Z"},
            {"updatedAt", "2024-01-01T00:00:00Z"}};
}

std::unique_ptr<CalendarPage> calendarPage()
{
    CalendarPage::Environment environment;
    environment.controller = std::make_unique<CalendarController>(
        CalendarController::Inputs{.fetchEvents = []() -> QCoro::Task<QList<TrackedEvent>> {
            const CalendarEventRepository repository;
            auto reading = repository.getEvents();
            const PaginatedResponse<TrackedEvent> page = co_await std::move(reading);
            co_return page.items();
        }});
    return std::make_unique<CalendarPage>(std::move(environment));
}

QStringList calendarPageTexts(const QWidget* root)
{
    QStringList texts;
    for (const StyledTextLabel* label : root->findChildren<StyledTextLabel*>()) {
        texts.append(label->text());
    }
    return texts;
}

} // namespace

class TestCalendarPage final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        // 2024-08-15, noon UTC: the feast day and the meeting fall on the opening day.
        m_fixture.clock().setSeconds(1723723200);
    }
    void cleanup() { m_fixture.tearDown(); }

    // Opening lists today; picking another day lists that day under its caption; a reload lists
    // today again.
    void pickingADay()
    {
        m_fixture.fake().on(
            "GET", u"/events"_s,
            FakeService::Reply::json(
                {{"status", "success"},
                 {"data",
                  {{"items",
                    {calendarPageEvent("e1", "Independence Day", "2019-08-15", "PATRIOTIC"),
                     calendarPageEvent("e2", "Supplier call", "2024-08-15T09:30:00", "MEETING"),
                     calendarPageEvent("e3", "Rally", "2025-03-05T17:00:00", "EVENT")}}}}}));
        auto page = calendarPage();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        CalendarSection* section = page->section();
        QVERIFY(section);
        QCOMPARE(section->headingText(), u"Today's Events"_s);
        QCOMPARE(section->eventCardCount(), 2);
        Q_EMIT section->calendar()->dateSelected(QDateTime(QDate(2025, 3, 5), QTime(0, 0)));
        QCOMPARE(page->section(), section);
        QCOMPARE(section->headingText(), u"Events for March 5, 2025"_s);
        QCOMPARE(section->eventCardCount(), 1);
        Q_EMIT section->calendar()->dateSelected(QDateTime(QDate(2025, 3, 6), QTime(0, 0)));
        QCOMPARE(section->emptyText(), u"No events scheduled"_s);
        QCOMPARE(page->publishedSnapshot().has_value(), false);
    }

    // A failed read shows "Failed to load events" with "Retry", which reads again.
    void failedRead()
    {
        m_fixture.fake().on(
            "GET", u"/events"_s,
            QList<FakeService::Reply>{
                FakeService::Reply::empty(500),
                FakeService::Reply::json(
                    {{"status", "success"}, {"data", {{"items", CalendarPageJson::array()}}}})});
        auto page = calendarPage();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::error);
        QVERIFY(calendarPageTexts(page->states()).contains(u"Failed to load events"_s));
        auto* retry = page->states()->findChild<QAbstractButton*>();
        QVERIFY(retry);
        QCOMPARE(retry->accessibleName(), u"Retry"_s);
        retry->click();
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        QCOMPARE(page->section()->emptyText(), u"No events today"_s);
    }

    void gallery_data() { Gallery::addLookRows(); }
    void gallery()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        m_fixture.fake().on(
            "GET", u"/events"_s,
            FakeService::Reply::json(
                {{"status", "success"},
                 {"data",
                  {{"items",
                    {calendarPageEvent("e1", "Independence Day", "2019-08-15", "PATRIOTIC"),
                     calendarPageEvent("e2", "Supplier call", "2024-08-15T09:30:00", "MEETING"),
                     calendarPageEvent("e4", "Budget deadline", "2024-08-20T12:00:00", "DEADLINE"),
                     calendarPageEvent("e5", "Campaign post", "2024-08-22T08:00:00",
                                       "CONTENT_POST")}}}}}));
        auto page = calendarPage();
        Gallery::applyLook(page.get(), dark, zoom);
        QTRY_COMPARE(page->states()->phase(), PageStates::Phase::content);
        const QString tag = Gallery::tag(dark, zoom);
        QVERIFY(!Gallery::save(page.get(), u"calendar_"_s + tag, QSize(1000, 1100)).isEmpty());
        m_fixture.fake().on("GET", u"/events"_s, FakeService::Reply::empty(500));
        auto failing = calendarPage();
        Gallery::applyLook(failing.get(), dark, zoom);
        QTRY_COMPARE(failing->states()->phase(), PageStates::Phase::error);
        QVERIFY(
            !Gallery::save(failing.get(), u"calendar_error_"_s + tag, QSize(900, 600)).isEmpty());
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestCalendarPage);
#include "tst_calendar_page.moc"
