#include "state/domain_services/event_service.h"

#include "repositories/calendar_event_repository.h"
#include "services/net/rest_call.h"
#include "utils/console.h"
#include "utils/log_categories.h"

namespace {

// The calendar mark opens every line of this service.
const QString kEventServicePrefix = QStringLiteral("\U0001F5D3\uFE0F [EventService] ");

CalendarEventRepository& eventServiceRepository()
{
    static CalendarEventRepository repository;
    return repository;
}

} // namespace

QCoro::Task<std::optional<QList<TrackedEvent>>> EventService::getActiveEvents()
{
    consolePrint(lcOffice(), kEventServicePrefix +
                                 QStringLiteral("getActiveEvents called with forceRefresh: true"));
    const auto read = []() -> QCoro::Task<std::optional<QList<TrackedEvent>>> {
        auto reading = eventServiceRepository().getEvents();
        const PaginatedResponse<TrackedEvent> page = co_await std::move(reading);
        const QList<TrackedEvent> events = page.items();
        consolePrint(lcOffice(), kEventServicePrefix + QStringLiteral("Repository returned ") +
                                     QString::number(events.size()) + QStringLiteral(" events"));
        co_return events;
    };
    return RestCall::orElse(
        RestCall::guarded(
            {&lcOffice(), kEventServicePrefix + QStringLiteral("Failed to fetch active events: ")},
            read),
        std::nullopt);
}
