#include "repositories/calendar_event_repository.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"

#include <nlohmann/json.hpp>

QCoro::Task<PaginatedResponse<TrackedEvent>> CalendarEventRepository::getEvents() const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/events"));
    request.query = {{QStringLiteral("limit"), QStringLiteral("all")},
                     {QStringLiteral("status"), QStringLiteral("ACTIVE")}};
    const HttpResponse response = co_await DioClient::instance().request(std::move(request));
    const std::optional<nlohmann::ordered_json> payload =
        RepositoryConventions::statusEnvelope(response.data());
    if (!payload) {
        // Not the request's page: this list has no page request.
        co_return PaginatedResponse<TrackedEvent>();
    }
    co_return RepositoryConventions::directPage<TrackedEvent>(*payload);
}
