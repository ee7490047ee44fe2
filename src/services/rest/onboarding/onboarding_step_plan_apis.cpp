#include "services/rest/onboarding/onboarding_step_plan_apis.h"

#include "services/net/onboarding_http_override.h"
#include "services/net/rest_call.h"
#include "services/rest/onboarding/onboarding_plan_replies.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "utils/json_read.h"
#include "utils/console.h"
#include "utils/log_categories.h"

namespace {

using Json = nlohmann::ordered_json;

// The record read from the reply's "data" object when it has one, else from the body; a body
// that is not an object reads as an empty object.
template <class Record> Record stepPlanRead(const HttpResponse& response)
{
    const Json& body = response.data();
    if (!body.is_object()) {
        return Record::fromJson(Json::object());
    }
    const Json* data = JsonRead::lenientObject(body, "data");
    return Record::fromJson(data ? *data : body);
}

} // namespace

// ---- tracking plan ----------------------------------------------------------------------------

OnboardingTrackingPlanApi::OnboardingTrackingPlanApi(DioClient& client)
    : m_client(&client)
    , m_hold(OnboardingHttpOverride::shareOf(client))
{
}

QCoro::Task<TrackingPlanResponse> OnboardingTrackingPlanApi::getTrackingPlan() const
{
    const HttpResponse response =
        co_await m_client->request(HttpRequest::get(QStringLiteral("/onboarding/tracking-plan")));
    TrackingPlanResponse plan = stepPlanRead<TrackingPlanResponse>(response);
    co_return plan;
}

QCoro::Task<TrackingPlanCommitResult>
OnboardingTrackingPlanApi::commitTrackingPlan(nlohmann::ordered_json sections) const
{
    Json body = Json::object();
    body["sections"] = std::move(sections);
    auto sending = RestCall::mapped(
        *m_client,
        HttpRequest::post(QStringLiteral("/onboarding/tracking-plan/commit"), std::move(body)),
        [](const DioException& error) {
            const std::optional<int> status = error.statusCode();
            if (status == 425) {
                throw TrackingPlanWarmingException();
            }
            if (status == 409) {
                throw TrackingPlanConflictException();
            }
        });
    const HttpResponse response = co_await std::move(sending);
    TrackingPlanCommitResult result = stepPlanRead<TrackingPlanCommitResult>(response);
    co_return result;
}

// ---- decisions plan ---------------------------------------------------------------------------

OnboardingDecisionsPlanApi::OnboardingDecisionsPlanApi(DioClient& client)
    : m_client(&client)
    , m_hold(OnboardingHttpOverride::shareOf(client))
{
}

QCoro::Task<DecisionsPlanResponse> OnboardingDecisionsPlanApi::getDecisionsPlan() const
{
    const HttpResponse response =
        co_await m_client->request(HttpRequest::get(QStringLiteral("/onboarding/decisions-plan")));
    DecisionsPlanResponse plan = stepPlanRead<DecisionsPlanResponse>(response);
    co_return plan;
}

QCoro::Task<DecisionsPlanCommitResult>
OnboardingDecisionsPlanApi::commitDecisionsPlan(nlohmann::ordered_json groups,
                                                QString judgeText) const
{
    Json body = Json::object();
    body["groups"] = std::move(groups);
    body["judgeText"] = judgeText.toStdString();
    auto sending = RestCall::mapped(
        *m_client,
        HttpRequest::post(QStringLiteral("/onboarding/decisions-plan/commit"), std::move(body)),
        [](const DioException& error) {
            if (error.statusCode() == 409) {
                throw DecisionsPlanConflictException();
            }
        });
    const HttpResponse response = co_await std::move(sending);
    DecisionsPlanCommitResult result = stepPlanRead<DecisionsPlanCommitResult>(response);
    co_return result;
}

// ---- area cards -------------------------------------------------------------------------------

OnboardingCardsApi::OnboardingCardsApi(DioClient& client)
    : m_client(&client)
    , m_hold(OnboardingHttpOverride::shareOf(client))
{
}

QString OnboardingCardsApi::commitPath(const QString& areaKey)
{
    return QStringLiteral("/onboarding/cards/") + RepositoryConventions::pathSegment(areaKey) +
           QStringLiteral("/commit");
}

nlohmann::ordered_json OnboardingCardsApi::goalsBody(const QStringList& selectedGoalIds)
{
    Json ids = Json::array();
    for (const QString& id : selectedGoalIds) {
        ids.push_back(id.toStdString());
    }
    Json body = Json::object();
    body["selectedGoalIds"] = std::move(ids);
    return body;
}

QCoro::Task<CardsEnvelope> OnboardingCardsApi::getCards() const
{
    const HttpResponse response =
        co_await m_client->request(HttpRequest::get(QStringLiteral("/onboarding/cards")));
    CardsEnvelope envelope = stepPlanRead<CardsEnvelope>(response);
    co_return envelope;
}

QCoro::Task<CardsEnvelope> OnboardingCardsApi::toggleGoals(QStringList selectedGoalIds) const
{
    const HttpResponse response = co_await m_client->request(
        HttpRequest::post(QStringLiteral("/onboarding/cards/goals"), goalsBody(selectedGoalIds)));
    CardsEnvelope envelope = stepPlanRead<CardsEnvelope>(response);
    co_return envelope;
}

QCoro::Task<void> OnboardingCardsApi::markDone(QStringList selectedGoalIds) const
{
    co_await RepositoryConventions::sendIgnoringBody(
        *m_client,
        HttpRequest::post(QStringLiteral("/onboarding/cards/done"), goalsBody(selectedGoalIds)));
}

QCoro::Task<void> OnboardingCardsApi::commitCard(QString areaKey,
                                                 nlohmann::ordered_json sections) const
{
    Json body = Json::object();
    body["sections"] = std::move(sections);
    HttpRequest request = HttpRequest::post(commitPath(areaKey), std::move(body));
    auto sending =
        RestCall::mappedSend(*m_client, std::move(request), [](const DioException& error) {
            if (error.statusCode() == 409) {
                throw CardsConflictException();
            }
        });
    co_await std::move(sending);
}

// ---- connection plan ------------------------------------------------------------------------

OnboardingConnectionPlanApi::OnboardingConnectionPlanApi(DioClient& client)
    : m_client(&client)
    , m_hold(OnboardingHttpOverride::shareOf(client))
{
}

QCoro::Task<ConnectionPlanResponse> OnboardingConnectionPlanApi::getConnectionPlan() const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/onboarding/connection-plan"));
    auto sending = RestCall::mapped(*m_client, std::move(request), [](const DioException& error) {
        if (error.statusCode() == 409) {
            throw ConnectionPlanNoGoalsException();
        }
    });
    const HttpResponse response = co_await std::move(sending);
    if (!response.data().is_object()) {
        debugPrint(lcOnboarding(), QStringLiteral("[ConnectionPlanApi] unexpected GET shape: ") +
                                       OnboardingPlanReplies::shapeOf(response));
        co_return ConnectionPlanResponse{};
    }
    const Json* data = OnboardingPlanReplies::dataObject(response);
    if (!data) {
        co_return ConnectionPlanResponse{};
    }
    ConnectionPlanResponse plan = ConnectionPlanResponse::fromJson(*data);
    co_return plan;
}

QCoro::Task<ConnectionPlanAckResult>
OnboardingConnectionPlanApi::ackConnectionPlan(ConnectionPlanAck ack) const
{
    HttpRequest request =
        HttpRequest::post(QStringLiteral("/onboarding/connection-plan/ack"), ack.toJson());
    const HttpResponse response = co_await m_client->request(std::move(request));
    // The service took the acknowledgement: a result that does not read is still a success.
    const Json* data = OnboardingPlanReplies::dataObject(response);
    co_return data
        ? JsonRead::tryFromJson<ConnectionPlanAckResult>(*data).value_or(ConnectionPlanAckResult{})
        : ConnectionPlanAckResult{};
}

QCoro::Task<bool> OnboardingConnectionPlanApi::requestAssisted(QString category) const
{
    Json body = Json::object();
    body["category"] = category.toStdString();
    HttpRequest request =
        HttpRequest::post(QStringLiteral("/onboarding/assisted-connect"), std::move(body));
    const HttpResponse response = co_await m_client->request(std::move(request));
    co_return JsonRead::trueOnlyFlag(response.data(), "requested");
}

// ---- watch plan -----------------------------------------------------------------------------

OnboardingWatchPlanApi::OnboardingWatchPlanApi(DioClient& client)
    : m_client(&client)
    , m_hold(OnboardingHttpOverride::shareOf(client))
{
}

QCoro::Task<WatchPlanResponse> OnboardingWatchPlanApi::getWatchPlan() const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/onboarding/watch-plan"));
    const HttpResponse response = co_await m_client->request(std::move(request));
    if (!response.data().is_object()) {
        debugPrint(lcOnboarding(), QStringLiteral("[WatchPlanApi] unexpected GET shape: ") +
                                       OnboardingPlanReplies::shapeOf(response));
        co_return WatchPlanResponse{};
    }
    const Json* data = OnboardingPlanReplies::dataObject(response);
    if (!data) {
        co_return WatchPlanResponse{};
    }
    WatchPlanResponse plan = WatchPlanResponse::fromJson(*data);
    co_return plan;
}

Json OnboardingWatchPlanApi::commitBody(const QList<WatchPlanCommitRow>& rows)
{
    Json list = Json::array();
    for (const WatchPlanCommitRow& row : rows) {
        list.push_back(row.toJson());
    }
    Json body = Json::object();
    body["rows"] = std::move(list);
    return body;
}

QCoro::Task<WatchPlanCommitResult>
OnboardingWatchPlanApi::commitWatchPlan(QList<WatchPlanCommitRow> rows) const
{
    HttpRequest request =
        HttpRequest::post(QStringLiteral("/onboarding/watch-plan/commit"), commitBody(rows));
    auto sending = RestCall::mapped(*m_client, std::move(request), [](const DioException& error) {
        const std::optional<int> status = error.statusCode();
        if (status == 409) {
            throw WatchPlanConflictException();
        }
        if (status == 400) {
            throw WatchPlanValidationException(
                OnboardingPlanReplies::failureMessage(error, QStringLiteral("Validation error")));
        }
    });
    const HttpResponse response = co_await std::move(sending);
    // The rows are committed: a result that does not read is still a success.
    const Json* data = OnboardingPlanReplies::dataObject(response);
    co_return data
        ? JsonRead::tryFromJson<WatchPlanCommitResult>(*data).value_or(WatchPlanCommitResult{})
        : WatchPlanCommitResult{};
}
