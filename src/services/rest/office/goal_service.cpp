#include "services/rest/office/goal_service.h"

#include "services/net/domain_reply.h"
#include "services/net/http_request.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

constexpr RestCall::Origin kGoalService{lcOffice, "GoalService"};

QString goalServicePath(const QString& id)
{
    return QStringLiteral("/goals/") + RepositoryConventions::pathSegment(id);
}

QList<GoalLibraryEntry> goalServiceLibrary(const Json& body)
{
    QList<GoalLibraryEntry> entries;
    const Json* data = DomainReply::dataObject(body);
    if (DomainReply::hasSuccessStatus(body) && data) {
        const auto items = data->find("items");
        if (items != data->end()) {
            entries = DomainReply::records<GoalLibraryEntry>(DomainReply::objectsOf(*items));
        }
    }
    return entries;
}

} // namespace

QCoro::Task<QList<Goal>> GoalService::listGoals(std::optional<int> take) const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/goals"));
    if (take) {
        request.query.append({QStringLiteral("take"), QString::number(*take)});
    }
    return RestCall::json(
        kGoalService.failed(QStringLiteral("listGoals")), std::move(request),
        [](const Json& body) { return DomainReply::plainRecords<Goal>(body, "goals"); });
}

QCoro::Task<PaginatedResponse<Goal>> GoalService::listGoalsPaginated(PaginationParams params) const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/goals"));
    request.query = RepositoryConventions::pageQuery(params);
    return RestCall::json(kGoalService.failed(QStringLiteral("listGoalsPaginated")),
                          std::move(request), [params](const Json& body) {
                              return RepositoryConventions::extractedPage<Goal>(body, params);
                          });
}

QCoro::Task<QList<GoalLibraryEntry>> GoalService::listGoalLibrary() const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/goals/library"));
    request.suppressErrorToast = true;
    return RestCall::json(kGoalService.failed(QStringLiteral("listGoalLibrary")),
                          std::move(request), goalServiceLibrary);
}

QCoro::Task<std::optional<Goal>> GoalService::getGoal(QString id) const
{
    if (id.trimmed().isEmpty()) {
        co_return std::nullopt;
    }
    auto call = RestCall::orElse(RestCall::json(
                                     kGoalService.failed("getGoal", id),
                                     [id] { return HttpRequest::get(goalServicePath(id)); },
                                     DomainReply::dataRecord<Goal>),
                                 std::optional<Goal>());
    co_return co_await std::move(call);
}

QCoro::Task<std::optional<Goal>> GoalService::updateGoal(QString id,
                                                         nlohmann::ordered_json fields) const
{
    return RestCall::json(
        kGoalService.failed("updateGoal", id),
        [id, fields = std::move(fields)] {
            return HttpRequest::patch(goalServicePath(id), fields);
        },
        DomainReply::dataRecord<Goal>);
}

QCoro::Task<bool> GoalService::deleteGoal(QString id) const
{
    return RestCall::orElse(RestCall::send(
                                kGoalService.failed("deleteGoal", id),
                                [id] { return HttpRequest::del(goalServicePath(id)); },
                                [] { return true; }),
                            false);
}
