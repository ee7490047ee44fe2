#include "services/goal_service.h"

#include "services/dio_client.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <exception>

QCoro::Task<std::optional<Goal>> GoalService::getGoal(QString id) const
{
    if (id.trimmed().isEmpty()) {
        co_return std::nullopt;
    }
    std::optional<Goal> goal;
    try {
        const HttpResponse response = co_await DioClient::instance().request(
            HttpRequest::get(QStringLiteral("/goals/") + RepositoryConventions::pathSegment(id)));
        const nlohmann::ordered_json* data = JsonRead::find(response.data(), "data");
        if (data && data->is_object()) {
            goal = Goal::fromJson(*data);
        }
    } catch (...) {
        consolePrint(QStringLiteral("[GoalService] getGoal(") + id + QStringLiteral(") failed: ") +
                     AsyncErrors::describe(std::current_exception()));
        goal.reset();
    }
    co_return goal;
}

QCoro::Task<std::optional<Goal>> GoalService::updateGoal(QString id,
                                                         nlohmann::ordered_json fields) const
{
    std::exception_ptr failure;
    try {
        const HttpRequest request = HttpRequest::patch(
            QStringLiteral("/goals/") + RepositoryConventions::pathSegment(id), std::move(fields));
        const HttpResponse response = co_await DioClient::instance().request(request);
        std::optional<Goal> goal;
        const nlohmann::ordered_json* data = JsonRead::find(response.data(), "data");
        if (data && data->is_object()) {
            goal = Goal::fromJson(*data);
        }
        co_return goal;
    } catch (...) {
        failure = std::current_exception();
    }
    consolePrint(QStringLiteral("[GoalService] updateGoal(") + id + QStringLiteral(") failed: ") +
                 AsyncErrors::describe(failure));
    std::rethrow_exception(failure);
}
