#include "services/rest/office/strategy_service.h"

#include "services/net/domain_reply.h"
#include "services/net/http_request.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

constexpr RestCall::Origin kStrategyService{lcOffice, "StrategyService"};

QString strategyServicePath(const QString& id)
{
    return QStringLiteral("/strategies/") + RepositoryConventions::pathSegment(id);
}

} // namespace

QCoro::Task<QList<Strategy>> StrategyService::listStrategies(QString status) const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/strategies"));
    if (!status.isEmpty()) {
        request.query.append({QStringLiteral("status"), status});
    }
    request.query.append({QStringLiteral("limit"), QStringLiteral("500")});
    return RestCall::json(
        kStrategyService.failed(QStringLiteral("listStrategies")), std::move(request),
        [](const Json& body) { return DomainReply::plainRecords<Strategy>(body, "strategies"); });
}

QCoro::Task<PaginatedResponse<Strategy>>
StrategyService::listStrategiesPaginated(std::optional<QString> goalId, PaginationParams params,
                                         std::optional<QString> status) const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/strategies"));
    request.query = RepositoryConventions::pageQuery(params);
    if (status && !status->isEmpty()) {
        request.query.append({QStringLiteral("status"), *status});
    }
    if (goalId && !goalId->isEmpty()) {
        request.query.append({QStringLiteral("goalId"), *goalId});
    }
    return RestCall::json(kStrategyService.failed(QStringLiteral("listStrategiesPaginated")),
                          std::move(request), [params](const Json& body) {
                              return RepositoryConventions::extractedPage<Strategy>(body, params);
                          });
}

QCoro::Task<std::optional<Strategy>> StrategyService::getStrategy(QString id) const
{
    if (id.trimmed().isEmpty()) {
        co_return std::nullopt;
    }
    auto call =
        RestCall::orElse(RestCall::json(
                             kStrategyService.failed("getStrategy", id),
                             [id] {
                                 HttpRequest request = HttpRequest::get(strategyServicePath(id));
                                 request.query.append({QStringLiteral("expand"),
                                                       QStringLiteral("goals,subjects,playbooks")});
                                 return request;
                             },
                             DomainReply::dataRecord<Strategy>),
                         std::optional<Strategy>());
    co_return co_await std::move(call);
}

QCoro::Task<std::optional<Strategy>> StrategyService::transition(QString id, QString word) const
{
    return RestCall::json(
        kStrategyService.failed(word + QLatin1Char('(') + id + QLatin1Char(')')),
        [id, word] { return HttpRequest::post(strategyServicePath(id) + QLatin1Char('/') + word); },
        DomainReply::dataRecord<Strategy>);
}

QCoro::Task<std::optional<Strategy>> StrategyService::activateStrategy(QString id) const
{
    return transition(std::move(id), QStringLiteral("activate"));
}

QCoro::Task<std::optional<Strategy>> StrategyService::pauseStrategy(QString id) const
{
    return transition(std::move(id), QStringLiteral("pause"));
}

QCoro::Task<std::optional<Strategy>> StrategyService::resumeStrategy(QString id) const
{
    return transition(std::move(id), QStringLiteral("resume"));
}

QCoro::Task<std::optional<Strategy>> StrategyService::abandonStrategy(QString id) const
{
    return transition(std::move(id), QStringLiteral("abandon"));
}

QCoro::Task<std::optional<Strategy>> StrategyService::markAchieved(QString id) const
{
    return transition(std::move(id), QStringLiteral("mark-achieved"));
}

QCoro::Task<bool> StrategyService::deleteStrategy(QString id) const
{
    return RestCall::send(
        kStrategyService.failed("deleteStrategy", id),
        [id] { return HttpRequest::del(strategyServicePath(id)); }, [] { return true; });
}
