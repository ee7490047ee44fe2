#include "state/event_service.h"

#include "repositories/calendar_event_repository.h"
#include "utils/async_errors.h"
#include "utils/console.h"

#include <exception>

namespace {

void eventServiceLog(const QString& line)
{
    // The calendar mark opens every line of this service.
    consolePrint(QStringLiteral("\U0001F5D3\uFE0F [EventService] ") + line);
}

CalendarEventRepository& eventServiceRepository()
{
    static CalendarEventRepository repository;
    return repository;
}

} // namespace

QCoro::Task<std::optional<QList<TrackedEvent>>> EventService::getActiveEvents()
{
    eventServiceLog(QStringLiteral("getActiveEvents called with forceRefresh: true"));
    std::optional<QList<TrackedEvent>> events;
    try {
        const PaginatedResponse<TrackedEvent> page = co_await eventServiceRepository().getEvents();
        events = page.items();
        eventServiceLog(QStringLiteral("Repository returned ") + QString::number(events->size()) +
                        QStringLiteral(" events"));
    } catch (...) {
        eventServiceLog(QStringLiteral("Failed to fetch active events: ") +
                        AsyncErrors::describe(std::current_exception()));
        events.reset();
    }
    co_return events;
}
