#include "services/onboarding/onboarding_step_plan_apis.h"

#include "services/onboarding/onboarding_plan_replies.h"

#include "services/dio_client.h"
#include "services/dio_exception.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "utils/console.h"
#include "utils/json_read.h"

namespace {
using Json = nlohmann::ordered_json;
} // namespace

// ---- connection plan ------------------------------------------------------------------------

OnboardingConnectionPlanApi::OnboardingConnectionPlanApi(DioClient& client)
    : m_client(&client)
{
}

QCoro::Task<ConnectionPlanResponse> OnboardingConnectionPlanApi::getConnectionPlan() const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/onboarding/connection-plan"));
    std::optional<HttpResponse> response;
    try {
        response = co_await m_client->request(std::move(request));
    } catch (const DioException& error) {
        if (error.statusCode() == 409) {
            throw ConnectionPlanNoGoalsException();
        }
        throw;
    }
    if (!response->data().is_object()) {
        debugPrint(QStringLiteral("[ConnectionPlanApi] unexpected GET shape: ") +
                   OnboardingPlanReplies::shapeOf(*response));
        co_return ConnectionPlanResponse{};
    }
    const Json* data = OnboardingPlanReplies::dataObject(*response);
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
    co_return data ? JsonRead::tryFromJson<ConnectionPlanAckResult>(*data).value_or(
                         ConnectionPlanAckResult{})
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
{
}

QCoro::Task<WatchPlanResponse> OnboardingWatchPlanApi::getWatchPlan() const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/onboarding/watch-plan"));
    const HttpResponse response = co_await m_client->request(std::move(request));
    if (!response.data().is_object()) {
        debugPrint(QStringLiteral("[WatchPlanApi] unexpected GET shape: ") +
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
    std::optional<HttpResponse> response;
    try {
        response = co_await m_client->request(std::move(request));
    } catch (const DioException& error) {
        const std::optional<int> status = error.statusCode();
        if (status == 409) {
            throw WatchPlanConflictException();
        }
        if (status == 400) {
            throw WatchPlanValidationException(OnboardingPlanReplies::failureMessage(
                error, QStringLiteral("Validation error")));
        }
        throw;
    }
    // The rows are committed: a result that does not read is still a success.
    const Json* data = OnboardingPlanReplies::dataObject(*response);
    co_return data ? JsonRead::tryFromJson<WatchPlanCommitResult>(*data).value_or(
                         WatchPlanCommitResult{})
                   : WatchPlanCommitResult{};
}
