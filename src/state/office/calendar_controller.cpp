#include "state/office/calendar_controller.h"

#include "models/calendar_utils.h"
#include "utils/async_errors.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/timestamp.h"

#include <QLocale>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace {

// The value name of an event type ("meeting", "contentPost").
QString calendarTypeName(EventType type)
{
    const QString text = enumText(type);
    const qsizetype dot = text.indexOf(u'.');
    return dot < 0 ? text : text.mid(dot + 1);
}

} // namespace

CalendarController::CalendarController(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
    , m_selected(now())
{
}

CalendarController::~CalendarController() = default;

QDateTime CalendarController::now()
{
    return QDateTime::fromMSecsSinceEpoch(Clock::nowMillis()).toLocalTime();
}

QString CalendarController::formattedDate(const QDate& day)
{
    return QLocale::c().toString(day, u"MMMM d, yyyy"_s);
}

void CalendarController::start()
{
    AsyncErrors::detach(load());
}

QCoro::Task<void> CalendarController::load()
{
    m_phase = Phase::loading;
    m_errorText.clear();
    // Every load lists today again.
    m_selected = now();
    Q_EMIT changed();
    consolePrint(lcOffice(), u"📅 [CalendarPage] Loading events..."_s);
    auto loading = m_load.run([fetch = m_inputs.fetchEvents] { return fetch(); });
    auto outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        consolePrint(lcOffice(), u"❌ [CalendarPage] Error loading events: "_s +
                                     AsyncErrors::describe(outcome.error()));
        m_phase = Phase::error;
        m_errorText = u"Failed to load events"_s;
        Q_EMIT changed();
        co_return;
    }
    m_events = outcome.value();
    m_selected = now();
    m_phase = Phase::content;
    Q_EMIT changed();
    consolePrint(lcOffice(),
                 u"📅 [CalendarPage] Loaded "_s + QString::number(m_events.size()) + u" events"_s);
}

void CalendarController::selectDate(const QDateTime& date)
{
    m_selected = date;
    Q_EMIT changed();
}

QList<TrackedEvent> CalendarController::eventsForSelectedDate() const
{
    consolePrint(lcOffice(), u"📅 [OfficeCalendar] Getting events for date: "_s +
                                 m_selected.date().toString(Qt::ISODate) + u" from "_s +
                                 QString::number(m_events.size()) + u" total events"_s);
    const QList<TrackedEvent> found = CalendarUtils::getEventsForDate(m_selected, m_events);
    consolePrint(lcOffice(), u"📅 [OfficeCalendar] Found "_s + QString::number(found.size()) +
                                 u" events for selected date"_s);
    return found;
}

bool CalendarController::isTodaySelected() const
{
    return CalendarUtils::isSameDay(m_selected, now());
}

QString CalendarController::heading() const
{
    return isTodaySelected() ? u"Today's Events"_s
                             : u"Events for "_s + formattedDate(m_selected.date());
}

QString CalendarController::emptyText() const
{
    return isTodaySelected() ? u"No events today"_s : u"No events scheduled"_s;
}

ScreenSnapshot CalendarController::buildScreenSnapshot() const
{
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const TrackedEvent& event : m_events) {
        events.push_back({{"id", event.id().toStdString()},
                          {"title", event.title().toStdString()},
                          {"date", event.date().toIso8601().toStdString()},
                          {"type", calendarTypeName(event.type()).toStdString()},
                          {"status", event.status().toStdString()}});
    }
    const qsizetype count = m_events.size();
    const QString summary =
        count == 0 ? u"Nothing on the calendar."_s
                   : QString::number(count) + (count == 1 ? u" event"_s : u" events"_s);
    const ScreenSnapshotModule module(
        {.moduleId = u"calendar.events"_s,
         .title = u"Calendar"_s,
         .itemCount = count,
         .summary = summary,
         .envelope = JsonObject(nlohmann::ordered_json{{"events", std::move(events)}})});
    return ScreenSnapshot({.source = u"calendar"_s,
                           .capturedAt = Timestamp::nowUtc().toIso8601(),
                           .modules = {module}});
}
