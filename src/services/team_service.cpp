#include "services/team_service.h"

#include "services/dio_client.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "utils/async_errors.h"
#include "utils/console.h"

#include <nlohmann/json.hpp>

#include <exception>

QCoro::Task<std::optional<JsonObject>> TeamService::getTeamMemberDetails(QString memberId) const
{
    std::optional<JsonObject> details;
    try {
        const HttpResponse response = co_await DioClient::instance().request(
            HttpRequest::get(QStringLiteral("/teams") + QStringLiteral("/members/") +
                             RepositoryConventions::pathSegment(memberId)));
        if (const std::optional<nlohmann::ordered_json> payload =
                RepositoryConventions::statusEnvelope(response.data())) {
            details = JsonObject::copyOf(*payload);
        }
    } catch (...) {
        consolePrint(QStringLiteral("[TeamService] Failed to fetch team member details: ") +
                     AsyncErrors::describe(std::current_exception()));
        details.reset();
    }
    co_return details;
}
