#include "repositories/decision_repository.h"

#include "services/dio_client.h"
#include "services/dio_exception.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

const QString kDecisionRepositoryTag = QStringLiteral("DecisionRepository");

QString decisionPath(const QString& id)
{
    return QStringLiteral("/decisions/") + Conventions::pathSegment(id);
}

// The decision under "data" of a status-envelope reply; nothing when the reply is no success.
std::optional<Decision> decisionOf(const HttpResponse& response)
{
    const std::optional<Json> payload = Conventions::statusEnvelope(response.data());
    if (!payload) {
        return std::nullopt;
    }
    Conventions::requireObject(*payload, "data");
    return Decision::fromJson(*payload);
}

} // namespace

QString DecisionRepository::priorityWire(DecisionPriority priority)
{
    switch (priority) {
    case DecisionPriority::LOW:
        return QStringLiteral("LOW");
    case DecisionPriority::MEDIUM:
        return QStringLiteral("MEDIUM");
    case DecisionPriority::HIGH:
        return QStringLiteral("HIGH");
    case DecisionPriority::CRITICAL:
        return QStringLiteral("URGENT");
    }
    return QStringLiteral("MEDIUM");
}

QCoro::Task<PaginatedResponse<Decision>>
DecisionRepository::getDecisions(PaginationParams page, std::optional<QString> status) const
{
    try {
        HttpRequest request = HttpRequest::get(QStringLiteral("/decisions"));
        request.query = Conventions::pageQuery(page);
        if (status) {
            // A null text would go out as "status" without "="; an empty one is "status=".
            request.query.append(
                {QStringLiteral("status"), status->isNull() ? QStringLiteral("") : *status});
        }
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
        const std::optional<Json> payload = Conventions::statusEnvelope(response.data());
        if (!payload) {
            co_return Conventions::emptyPage<Decision>(page);
        }
        co_return Conventions::directPage<Decision>(*payload);
    } catch (const std::exception& error) {
        Conventions::logFailure(kDecisionRepositoryTag, QStringLiteral("Failed to fetch decisions"),
                                error);
        throw;
    }
}

QCoro::Task<std::optional<Decision>> DecisionRepository::getDecision(QString id) const
{
    try {
        const HttpResponse response =
            co_await DioClient::instance().request(HttpRequest::get(decisionPath(id)));
        co_return decisionOf(response);
    } catch (const std::exception& error) {
        Conventions::logFailure(kDecisionRepositoryTag,
                                QStringLiteral("Failed to fetch decision ") + id, error);
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<Decision>>
DecisionRepository::updateDecision(QString id, DecisionChanges changes) const
{
    try {
        Json body = Json::object();
        if (changes.condition) {
            body["condition"] = JsonWrite::text(*changes.condition);
        }
        if (changes.boundTo) {
            body["boundTo"] = JsonWrite::textList(*changes.boundTo);
        }
        if (changes.status) {
            body["status"] = JsonWrite::text(decisionStatusWire(*changes.status));
        }
        if (changes.priority) {
            body["priority"] = JsonWrite::text(priorityWire(*changes.priority));
        }
        if (changes.alertsOperator) {
            body["alertsOperator"] = *changes.alertsOperator;
        }
        const HttpResponse response = co_await DioClient::instance().request(
            HttpRequest::put(decisionPath(id), std::move(body)));
        co_return decisionOf(response);
    } catch (const std::exception& error) {
        Conventions::logFailure(kDecisionRepositoryTag,
                                QStringLiteral("Failed to update decision ") + id, error);
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<Decision>>
DecisionRepository::toggleDecisionStatus(QString id, DecisionStatus status) const
{
    // updateDecision handles its own failures; this line is reached only by one outside them.
    try {
        co_return co_await updateDecision(id, {.status = status});
    } catch (const std::exception& error) {
        Conventions::logFailure(kDecisionRepositoryTag,
                                QStringLiteral("Failed to toggle decision status ") + id, error);
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<Decision>>
DecisionRepository::updateDecisionActions(QList<DecisionAction> actions, QString id) const
{
    try {
        Json list = Json::array();
        for (const DecisionAction& action : actions) {
            list.push_back(action.toJson());
        }
        Json body = Json::object();
        body["actions"] = std::move(list);
        const HttpResponse response = co_await DioClient::instance().request(
            HttpRequest::put(decisionPath(id), std::move(body)));
        co_return decisionOf(response);
    } catch (const std::exception& error) {
        Conventions::logFailure(kDecisionRepositoryTag,
                                QStringLiteral("Failed to update actions on ") + id, error);
        co_return std::nullopt;
    }
}

QCoro::Task<QList<DecisionExecution>> DecisionRepository::getDecisionExecutions(QString id) const
{
    try {
        HttpRequest request = HttpRequest::get(decisionPath(id) + QStringLiteral("/executions"));
        request.query = {{QStringLiteral("limit"), QString::number(kExecutionLimit)}};
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
        QList<DecisionExecution> executions;
        const std::optional<Json> payload = Conventions::statusEnvelope(response.data());
        if (!payload || !payload->is_object()) {
            co_return executions;
        }
        const Json* items = JsonRead::find(*payload, "items");
        if (!items || !items->is_array()) {
            co_return executions;
        }
        for (const Json& element : *items) {
            if (executions.size() >= kExecutionLimit) {
                break;
            }
            if (!element.is_object()) {
                continue;
            }
            if (std::optional<DecisionExecution> execution =
                    JsonRead::tryFromJson<DecisionExecution>(element)) {
                executions.append(std::move(*execution));
            }
        }
        co_return executions;
    } catch (const std::exception& error) {
        Conventions::logFailure(kDecisionRepositoryTag,
                                QStringLiteral("Failed to fetch executions for ") + id, error);
        co_return QList<DecisionExecution>();
    }
}

QCoro::Task<bool> DecisionRepository::deleteDecision(QString id) const
{
    try {
        HttpResponse response;
        try {
            response = co_await DioClient::instance().request(HttpRequest::del(decisionPath(id)));
        } catch (const DioException& error) {
            // A 2xx reply whose body does not decode still deleted the decision.
            if (!Conventions::isAnsweredSuccess(error)) {
                throw;
            }
            co_return true;
        }
        // An empty body or a 204 is a success; only an envelope that names another status is not.
        const Json* status = JsonRead::find(response.data(), "status");
        co_return !status || (status->is_string() && status->get<std::string>() == "success");
    } catch (const std::exception& error) {
        Conventions::logFailure(kDecisionRepositoryTag,
                                QStringLiteral("Failed to delete decision ") + id, error);
        co_return false;
    }
}
