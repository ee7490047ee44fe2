#include "services/strategy_service.h"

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

QString strategyServicePath(const QString& id)
{
    return QStringLiteral("/strategies/") + RepositoryConventions::pathSegment(id);
}

void strategyServiceLog(const QString& what, const std::exception_ptr& failure)
{
    consolePrint(QStringLiteral("[StrategyService] ") + what + QStringLiteral(" failed: ") +
                 AsyncErrors::describe(failure));
}

} // namespace

QCoro::Task<QList<Strategy>> StrategyService::listStrategies(QString status) const
{
    std::exception_ptr failure;
    try {
        HttpRequest request = HttpRequest::get(QStringLiteral("/strategies"));
        if (!status.isEmpty()) {
            request.query.append({QStringLiteral("status"), status});
        }
        request.query.append({QStringLiteral("limit"), QStringLiteral("500")});
        const HttpResponse response = co_await DioClient::instance().request(request);
        QList<Strategy> strategies;
        for (const Json& entry : DomainReply::plainList(response.data(), "strategies")) {
            strategies.append(Strategy::fromJson(entry));
        }
        co_return strategies;
    } catch (...) {
        failure = std::current_exception();
    }
    strategyServiceLog(QStringLiteral("listStrategies"), failure);
    std::rethrow_exception(failure);
}

QCoro::Task<PaginatedResponse<Strategy>>
StrategyService::listStrategiesPaginated(std::optional<QString> goalId, PaginationParams params,
                                         std::optional<QString> status) const
{
    std::exception_ptr failure;
    try {
        HttpRequest request = HttpRequest::get(QStringLiteral("/strategies"));
        request.query = RepositoryConventions::pageQuery(params);
        if (status && !status->isEmpty()) {
            request.query.append({QStringLiteral("status"), *status});
        }
        if (goalId && !goalId->isEmpty()) {
            request.query.append({QStringLiteral("goalId"), *goalId});
        }
        const HttpResponse response = co_await DioClient::instance().request(request);
        auto page = RepositoryConventions::extractedPage<Strategy>(response.data(), params);
        co_return page;
    } catch (...) {
        failure = std::current_exception();
    }
    strategyServiceLog(QStringLiteral("listStrategiesPaginated"), failure);
    std::rethrow_exception(failure);
}

QCoro::Task<std::optional<Strategy>> StrategyService::getStrategy(QString id) const
{
    if (id.trimmed().isEmpty()) {
        co_return std::nullopt;
    }
    std::optional<Strategy> strategy;
    try {
        HttpRequest request = HttpRequest::get(strategyServicePath(id));
        request.query.append({QStringLiteral("expand"), QStringLiteral("goals,subjects,playbooks")});
        const HttpResponse response = co_await DioClient::instance().request(request);
        if (const Json* data = DomainReply::dataObject(response.data())) {
            strategy = Strategy::fromJson(*data);
        }
    } catch (...) {
        strategyServiceLog(QStringLiteral("getStrategy(") + id + QLatin1Char(')'),
                           std::current_exception());
        strategy.reset();
    }
    co_return strategy;
}

QCoro::Task<std::optional<Strategy>> StrategyService::transition(QString id, QString word) const
{
    std::exception_ptr failure;
    try {
        const HttpRequest request =
            HttpRequest::post(strategyServicePath(id) + QLatin1Char('/') + word);
        const HttpResponse response = co_await DioClient::instance().request(request);
        std::optional<Strategy> strategy;
        if (const Json* data = DomainReply::dataObject(response.data())) {
            strategy = Strategy::fromJson(*data);
        }
        co_return strategy;
    } catch (...) {
        failure = std::current_exception();
    }
    strategyServiceLog(word + QLatin1Char('(') + id + QLatin1Char(')'), failure);
    std::rethrow_exception(failure);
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
    std::exception_ptr failure;
    try {
        const HttpRequest request = HttpRequest::del(strategyServicePath(id));
        co_await RepositoryConventions::sendIgnoringBody(DioClient::instance(), request);
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    strategyServiceLog(QStringLiteral("deleteStrategy(") + id + QLatin1Char(')'), failure);
    std::rethrow_exception(failure);
}
