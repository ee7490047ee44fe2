#include "repositories/decision_repository.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

constexpr RestCall::Origin kDecisionRepository{lcOffice, "DecisionRepository"};

QString decisionPath(const QString& id)
{
    return QStringLiteral("/decisions/") + Conventions::pathSegment(id);
}

// The decision under "data" of a status-envelope reply; nothing when the reply is no success.
std::optional<Decision> decisionOf(const Json& body)
{
    const std::optional<Json> payload = Conventions::statusEnvelope(body);
    if (!payload) {
        return std::nullopt;
    }
    Conventions::requireObject(*payload, "data");
    return Decision::fromJson(*payload);
}

QList<DecisionExecution> executionsOf(const Json& body, qsizetype limit)
{
    QList<DecisionExecution> executions;
    const std::optional<Json> payload = Conventions::statusEnvelope(body);
    if (!payload || !payload->is_object()) {
        return executions;
    }
    const Json* items = JsonRead::find(*payload, "items");
    if (!items || !items->is_array()) {
        return executions;
    }
    for (const Json& element : *items) {
        if (executions.size() >= limit) {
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
    return executions;
}

// A changed decision: the one under "data" of a success, else none; none when the call fails.
template <class Source>
QCoro::Task<std::optional<Decision>> decisionChanged(const QString& failure, Source request)
{
    return RestCall::orElse(
        RestCall::json(kDecisionRepository.repository(failure), std::move(request), decisionOf),
        std::nullopt);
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
    HttpRequest request = HttpRequest::get(QStringLiteral("/decisions"));
    request.query = Conventions::pageQuery(page);
    if (status) {
        // A null text would go out as "status" without "="; an empty one is "status=".
        request.query.append(
            {QStringLiteral("status"), status->isNull() ? QStringLiteral("") : *status});
    }
    return RestCall::json(
        kDecisionRepository.repository(QStringLiteral("Failed to fetch decisions")),
        std::move(request), [page](const Json& body) {
            const std::optional<Json> payload = Conventions::statusEnvelope(body);
            if (!payload) {
                return Conventions::emptyPage<Decision>(page);
            }
            return Conventions::directPage<Decision>(*payload);
        });
}

QCoro::Task<std::optional<Decision>> DecisionRepository::getDecision(QString id) const
{
    return decisionChanged(QStringLiteral("Failed to fetch decision ") + id,
                           [id] { return HttpRequest::get(decisionPath(id)); });
}

QCoro::Task<std::optional<Decision>>
DecisionRepository::updateDecision(QString id, DecisionChanges changes) const
{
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
    return decisionChanged(
        QStringLiteral("Failed to update decision ") + id,
        [id, body = std::move(body)] { return HttpRequest::put(decisionPath(id), body); });
}

QCoro::Task<std::optional<Decision>>
DecisionRepository::toggleDecisionStatus(QString id, DecisionStatus status) const
{
    // updateDecision handles its own failures; this line is reached only by one outside them.
    return RestCall::orElse(
        RestCall::guarded(kDecisionRepository.repository(
                              QStringLiteral("Failed to toggle decision status ") + id),
                          updateDecision(id, {.status = status})),
        std::nullopt);
}

QCoro::Task<std::optional<Decision>>
DecisionRepository::updateDecisionActions(QList<DecisionAction> actions, QString id) const
{
    Json list = Json::array();
    for (const DecisionAction& action : actions) {
        list.push_back(action.toJson());
    }
    Json body = Json::object();
    body["actions"] = std::move(list);
    return decisionChanged(
        QStringLiteral("Failed to update actions on ") + id,
        [id, body = std::move(body)] { return HttpRequest::put(decisionPath(id), body); });
}

QCoro::Task<QList<DecisionExecution>> DecisionRepository::getDecisionExecutions(QString id) const
{
    return RestCall::orElse(
        RestCall::json(
            kDecisionRepository.repository(QStringLiteral("Failed to fetch executions for ") + id),
            [id] {
                HttpRequest request =
                    HttpRequest::get(decisionPath(id) + QStringLiteral("/executions"));
                request.query = {{QStringLiteral("limit"), QString::number(kExecutionLimit)}};
                return request;
            },
            [](const Json& body) { return executionsOf(body, kExecutionLimit); }),
        QList<DecisionExecution>());
}

QCoro::Task<bool> DecisionRepository::deleteDecision(QString id) const
{
    return RestCall::orElse(
        RestCall::json(
            kDecisionRepository.repository(QStringLiteral("Failed to delete decision ") + id),
            [id] { return HttpRequest::del(decisionPath(id)); },
            [](const Json& body) {
                // An empty body or a 204 is a success; only an envelope that names another
                // status is not.
                const Json* status = JsonRead::find(body, "status");
                return !status || (status->is_string() && status->get<std::string>() == "success");
            },
            [](const DioException& error) -> std::optional<bool> {
                // A 2xx reply whose body does not decode still deleted the decision.
                if (Conventions::isAnsweredSuccess(error)) {
                    return true;
                }
                return std::nullopt;
            }),
        false);
}
