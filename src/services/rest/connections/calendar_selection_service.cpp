#include "services/rest/connections/calendar_selection_service.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

QString calendarSelectionPath(const QString& connectionId)
{
    return QStringLiteral("/calendar/connections/") +
           RepositoryConventions::pathSegment(connectionId) + QStringLiteral("/calendars");
}

} // namespace

QList<SelectableCalendar> CalendarSelectionService::parse(const nlohmann::ordered_json& body)
{
    QList<SelectableCalendar> calendars;
    if (!body.is_object()) {
        return calendars;
    }
    const Json* list = JsonRead::find(body, "calendars");
    if (!list || !list->is_array()) {
        return calendars;
    }
    for (const Json& entry : *list) {
        if (entry.is_object()) {
            calendars.append(SelectableCalendar::fromJson(entry));
        }
    }
    return calendars;
}

QCoro::Task<QList<SelectableCalendar>> CalendarSelectionService::list(QString connectionId)
{
    const HttpRequest request = HttpRequest::get(calendarSelectionPath(connectionId));
    const HttpResponse response = co_await DioClient::instance().request(request);
    co_return parse(response.data());
}

QCoro::Task<QList<SelectableCalendar>>
CalendarSelectionService::setSelection(QString connectionId, QStringList vendorCalendarIds)
{
    Json body = Json::object();
    body["selectedVendorCalendarIds"] = JsonWrite::textList(vendorCalendarIds);
    const HttpRequest request =
        HttpRequest::put(calendarSelectionPath(connectionId), std::move(body));
    const HttpResponse response = co_await DioClient::instance().request(request);
    co_return parse(response.data());
}
