#include "repositories/onboarding_repository.h"

#include "services/app_wide/service_locator.h"
#include "services/net/dio_client.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "services/rest/auth/auth_service.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

constexpr RestCall::Origin kOnboardingRepository{lcOnboarding, "OnboardingRepository"};

// T read from the reply's payload (Conventions::unwrappedPayload).
template <class T> T onboardingRecord(const Json& body)
{
    return T::fromJson(Conventions::unwrappedPayload(body));
}

template <class T, class Source>
QCoro::Task<T> onboardingRead(DioClient& client, const char* failure, Source request)
{
    return RestCall::json(client, kOnboardingRepository.repository(QLatin1String(failure)),
                          std::move(request), onboardingRecord<T>);
}

OnboardingRepository::SessionRefresh& sessionRefreshSeam()
{
    static OnboardingRepository::SessionRefresh refresh;
    return refresh;
}

QCoro::Task<void> refreshSession()
{
    if (const auto& seam = sessionRefreshSeam()) {
        co_await seam();
        co_return;
    }
    co_await ServiceLocator::instance().authService().fetchSessionContext();
}

QString stepPath(const QString& stepId, const char* action)
{
    return QStringLiteral("/onboarding/steps/") + Conventions::pathSegment(stepId) +
           QLatin1Char('/') + QLatin1String(action);
}

// Built outside the coroutines: GCC 12 rejects braced initializers inside one.
Json qaAnswerBody(const OnboardingRepository::QAAnswer& answer)
{
    Json body = Json::object();
    body["stepId"] = JsonWrite::text(answer.stepId);
    body["substepId"] = JsonWrite::text(answer.substepId);
    body["answer"] = answer.answer ? *answer.answer : Json();
    body["mode"] = JsonWrite::text(answer.mode);
    if (answer.rawContent) {
        body["rawContent"] = JsonWrite::text(*answer.rawContent);
    }
    return body;
}

Json kickOffBody(const QString& stepId, const Json& data)
{
    Json body = Json::object();
    body["step"] = JsonWrite::text(stepId);
    if (data.is_object()) {
        for (auto it = data.begin(); it != data.end(); ++it) {
            body[it.key()] = it.value();
        }
    }
    return body;
}

Json reasonBody(const QString& reason)
{
    Json body = Json::object();
    body["reason"] = JsonWrite::text(reason);
    return body;
}

} // namespace

void OnboardingRepository::setSessionRefreshForTesting(SessionRefresh refresh)
{
    sessionRefreshSeam() = std::move(refresh);
}

OnboardingRepository::OnboardingRepository(DioClient& client)
    : m_client(&client)
{
}

QCoro::Task<OnboardingStatus> OnboardingRepository::getStatus()
{
    return onboardingRead<OnboardingStatus>(*m_client, "Error fetching status",
                                            HttpRequest::get(QStringLiteral("/onboarding")));
}

QCoro::Task<OnboardingConfig> OnboardingRepository::getConfig()
{
    return onboardingRead<OnboardingConfig>(*m_client, "Error fetching config",
                                            HttpRequest::get(QStringLiteral("/onboarding/config")));
}

QCoro::Task<OnboardingSummary> OnboardingRepository::getSummary()
{
    return onboardingRead<OnboardingSummary>(
        *m_client, "Error fetching summary",
        HttpRequest::get(QStringLiteral("/onboarding/summary")));
}

QCoro::Task<QANextResponse> OnboardingRepository::getQANext(QString stepId, QString substepId)
{
    HttpRequest request = HttpRequest::get(QStringLiteral("/onboarding/qa/next"));
    request.query.append({QStringLiteral("stepId"), stepId});
    request.query.append({QStringLiteral("substepId"), substepId});
    return onboardingRead<QANextResponse>(*m_client, "Error fetching QA next", std::move(request));
}

QCoro::Task<qint64> OnboardingRepository::submitQAAnswer(QAAnswer answer)
{
    return RestCall::json(
        *m_client, kOnboardingRepository.repository(QStringLiteral("Error submitting QA answer")),
        HttpRequest::post(QStringLiteral("/onboarding/qa/answer"), qaAnswerBody(answer)),
        [](const Json& body) {
            return JsonRead::optionalInt(Conventions::unwrappedPayload(body), "qaHistoryLength")
                .value_or(0);
        });
}

QCoro::Task<OnboardingStatus> OnboardingRepository::reset()
{
    return onboardingRead<OnboardingStatus>(*m_client, "Error resetting onboarding",
                                            HttpRequest::post(QStringLiteral("/onboarding/reset")));
}

QCoro::Task<OnboardingStatus> OnboardingRepository::retryStep(QString stepId)
{
    return onboardingRead<OnboardingStatus>(*m_client, "Error retrying step", [stepId] {
        return HttpRequest::post(stepPath(stepId, "retry"));
    });
}

QCoro::Task<OnboardingStatus> OnboardingRepository::skipStep(QString stepId)
{
    return onboardingRead<OnboardingStatus>(*m_client, "Error skipping step", [stepId] {
        HttpRequest request = HttpRequest::put(stepPath(stepId, "skip"), Json());
        request.json.reset();
        return request;
    });
}

QCoro::Task<void> OnboardingRepository::kickOff(QString stepId, Json data)
{
    return RestCall::send(
        *m_client, kOnboardingRepository.repository(QStringLiteral("Error kicking off step")),
        HttpRequest::put(QStringLiteral("/onboarding/kick-off"), kickOffBody(stepId, data)));
}

QCoro::Task<OnboardingStatus> OnboardingRepository::completeOnboarding(QString reason)
{
    auto completing = onboardingRead<OnboardingStatus>(
        *m_client, "Error completing onboarding",
        HttpRequest::put(QStringLiteral("/onboarding/complete"), reasonBody(reason)));
    const OnboardingStatus status = co_await std::move(completing);
    try {
        auto refreshing = refreshSession();
        co_await std::move(refreshing);
    } catch (const std::exception& error) {
        consolePrint(lcOnboarding(),
                     QStringLiteral("[OnboardingRepository] Session refresh after completion "
                                    "failed: ") +
                         Conventions::errorText(error));
    }
    co_return status;
}
