#include "services/rest/onboarding/onboarding_strategize_api.h"

#include "services/net/onboarding_http_override.h"
#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "utils/json_read.h"

namespace StrategizeApiReplies {

using Json = nlohmann::ordered_json;

// The reply's body when it is an object; else the call fails with `text` + what the body was.
const Json& object(const HttpRequest& sent, const HttpResponse& response, const QString& text)
{
    if (!response.data().is_object()) {
        throw DioException(DioExceptionType::unknown, sent, response,
                           text + JsonRead::typeName(response.data()) + QStringLiteral(" (") +
                               QString::number(response.bytes().size()) +
                               QStringLiteral(" bytes)"));
    }
    return response.data();
}

} // namespace StrategizeApiReplies

OnboardingStrategizeApi::OnboardingStrategizeApi(DioClient* client)
    : m_client(client ? client : &DioClient::instance())
    , m_hold(OnboardingHttpOverride::shareOf(*m_client))
{
}

QString OnboardingStrategizeApi::goalPath(const QString& goalId, const QString& action)
{
    return QStringLiteral("/onboarding/strategize/") + RepositoryConventions::pathSegment(goalId) +
           u'/' + action;
}

QCoro::Task<QList<StrategizeGoalEntry>> OnboardingStrategizeApi::getState() const
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/onboarding/strategize/state"));
    const HttpRequest sent = request;
    const HttpResponse response = co_await m_client->request(std::move(request));
    const Json& body = StrategizeApiReplies::object(
        sent, response, QStringLiteral("Unexpected GET /onboarding/strategize/state shape: "));
    QList<StrategizeGoalEntry> goals;
    if (const Json* list = JsonRead::find(body, "goals"); list && !list->is_array()) {
        (void)JsonRead::textFormList(body, "goals");
    }
    JsonRead::forEachObject(body, "goals", [&](const Json& item) {
        goals.append(StrategizeGoalEntry::fromJson(item));
    });
    co_return goals;
}

QCoro::Task<StartSessionResult> OnboardingStrategizeApi::startSession(QString goalId) const
{
    const QString path = goalPath(goalId, QStringLiteral("start-session"));
    HttpRequest request = HttpRequest::post(path);
    const HttpRequest sent = request;
    const HttpResponse response = co_await m_client->request(std::move(request));
    const Json& body =
        StrategizeApiReplies::object(sent, response,
                                     QStringLiteral("Unexpected POST /onboarding/strategize/") +
                                         goalId + QStringLiteral("/start-session shape: "));
    StartSessionResult result = StartSessionResult::fromJson(body);
    co_return result;
}

QCoro::Task<void> OnboardingStrategizeApi::skipGoal(QString goalId) const
{
    HttpRequest request = HttpRequest::post(goalPath(goalId, QStringLiteral("skip")));
    (void)co_await m_client->request(std::move(request));
}

QCoro::Task<OnboardingStrategizeApi::Json>
OnboardingStrategizeApi::fallbackProposal(QString goalId) const
{
    HttpRequest request = HttpRequest::post(goalPath(goalId, QStringLiteral("fallback-proposal")));
    const HttpResponse response = co_await m_client->request(std::move(request));
    // A hostile nesting is not copied.
    Json reply = response.data().is_object() && JsonRead::nestsWithin(response.data())
                     ? response.data()
                     : Json::object();
    co_return reply;
}

QCoro::Task<void> OnboardingStrategizeApi::commit() const
{
    HttpRequest request = HttpRequest::post(QStringLiteral("/onboarding/strategize/commit"));
    (void)co_await m_client->request(std::move(request));
}
