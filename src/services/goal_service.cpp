#include "services/goal_service.h"

#include "services/dio_client.h"
#include "services/domain_reply.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "utils/async_errors.h"
#include "utils/console.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace {

using Json = nlohmann::ordered_json;

QString goalServicePath(const QString& id)
{
    return QStringLiteral("/goals/") + RepositoryConventions::pathSegment(id);
}

void goalServiceLog(const QString& what, const std::exception_ptr& failure)
{
    consolePrint(QStringLiteral("[GoalService] ") + what + QStringLiteral(" failed: ") +
                 AsyncErrors::describe(failure));
}

} // namespace

QCoro::Task<QList<Goal>> GoalService::listGoals(std::optional<int> take) const
{
    std::exception_ptr failure;
    try {
        HttpRequest request = HttpRequest::get(QStringLiteral("/goals"));
        if (take) {
            request.query.append({QStringLiteral("take"), QString::number(*take)});
        }
        const HttpResponse response = co_await DioClient::instance().request(request);
        QList<Goal> goals;
        for (const Json& entry : DomainReply::plainList(response.data(), "goals")) {
            goals.append(Goal::fromJson(entry));
        }
        co_return goals;
    } catch (...) {
        failure = std::current_exception();
    }
    goalServiceLog(QStringLiteral("listGoals"), failure);
    std::rethrow_exception(failure);
}

QCoro::Task<PaginatedResponse<Goal>> GoalService::listGoalsPaginated(PaginationParams params) const
{
    std::exception_ptr failure;
    try {
        HttpRequest request = HttpRequest::get(QStringLiteral("/goals"));
        request.query = RepositoryConventions::pageQuery(params);
        const HttpResponse response = co_await DioClient::instance().request(request);
        auto page = RepositoryConventions::extractedPage<Goal>(response.data(), params);
        co_return page;
    } catch (...) {
        failure = std::current_exception();
    }
    goalServiceLog(QStringLiteral("listGoalsPaginated"), failure);
    std::rethrow_exception(failure);
}

QCoro::Task<QList<GoalLibraryEntry>> GoalService::listGoalLibrary() const
{
    std::exception_ptr failure;
    try {
        HttpRequest request = HttpRequest::get(QStringLiteral("/goals/library"));
        request.suppressErrorToast = true;
        const HttpResponse response = co_await DioClient::instance().request(request);
        QList<GoalLibraryEntry> entries;
        const Json* data = DomainReply::dataObject(response.data());
        if (DomainReply::hasSuccessStatus(response.data()) && data) {
            const auto items = data->find("items");
            if (items != data->end()) {
                for (const Json& entry : DomainReply::objectsOf(*items)) {
                    entries.append(GoalLibraryEntry::fromJson(entry));
                }
            }
        }
        co_return entries;
    } catch (...) {
        failure = std::current_exception();
    }
    goalServiceLog(QStringLiteral("listGoalLibrary"), failure);
    std::rethrow_exception(failure);
}

QCoro::Task<std::optional<Goal>> GoalService::getGoal(QString id) const
{
    if (id.trimmed().isEmpty()) {
        co_return std::nullopt;
    }
    std::optional<Goal> goal;
    try {
        const HttpRequest request = HttpRequest::get(goalServicePath(id));
        const HttpResponse response = co_await DioClient::instance().request(request);
        if (const Json* data = DomainReply::dataObject(response.data())) {
            goal = Goal::fromJson(*data);
        }
    } catch (...) {
        goalServiceLog(QStringLiteral("getGoal(") + id + QLatin1Char(')'),
                       std::current_exception());
        goal.reset();
    }
    co_return goal;
}

QCoro::Task<std::optional<Goal>> GoalService::updateGoal(QString id,
                                                         nlohmann::ordered_json fields) const
{
    std::exception_ptr failure;
    try {
        const HttpRequest request = HttpRequest::patch(goalServicePath(id), std::move(fields));
        const HttpResponse response = co_await DioClient::instance().request(request);
        std::optional<Goal> goal;
        if (const Json* data = DomainReply::dataObject(response.data())) {
            goal = Goal::fromJson(*data);
        }
        co_return goal;
    } catch (...) {
        failure = std::current_exception();
    }
    goalServiceLog(QStringLiteral("updateGoal(") + id + QLatin1Char(')'), failure);
    std::rethrow_exception(failure);
}

QCoro::Task<bool> GoalService::deleteGoal(QString id) const
{
    bool deleted = false;
    try {
        const HttpRequest request = HttpRequest::del(goalServicePath(id));
        co_await RepositoryConventions::sendIgnoringBody(DioClient::instance(), request);
        deleted = true;
    } catch (...) {
        goalServiceLog(QStringLiteral("deleteGoal(") + id + QLatin1Char(')'),
                       std::current_exception());
        deleted = false;
    }
    co_return deleted;
}
