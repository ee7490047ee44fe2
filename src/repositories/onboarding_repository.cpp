#include "repositories/onboarding_repository.h"

#include "services/auth_service.h"
#include "services/dio_client.h"
#include "services/repository_conventions.h"
#include "services/service_locator.h"
#include "utils/console.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

const QString kOnboardingRepositoryTag = QStringLiteral("OnboardingRepository");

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
    DioClient& client = *m_client;
    try {
        const HttpResponse response =
            co_await client.request(HttpRequest::get(QStringLiteral("/onboarding")));
        co_return OnboardingStatus::fromJson(Conventions::unwrappedPayload(response.data()));
    } catch (const std::exception& error) {
        Conventions::logFailure(kOnboardingRepositoryTag, QStringLiteral("Error fetching status"),
                                error);
        throw;
    }
}

QCoro::Task<OnboardingConfig> OnboardingRepository::getConfig()
{
    DioClient& client = *m_client;
    try {
        const HttpResponse response =
            co_await client.request(HttpRequest::get(QStringLiteral("/onboarding/config")));
        co_return OnboardingConfig::fromJson(Conventions::unwrappedPayload(response.data()));
    } catch (const std::exception& error) {
        Conventions::logFailure(kOnboardingRepositoryTag, QStringLiteral("Error fetching config"),
                                error);
        throw;
    }
}

QCoro::Task<OnboardingSummary> OnboardingRepository::getSummary()
{
    DioClient& client = *m_client;
    try {
        const HttpResponse response =
            co_await client.request(HttpRequest::get(QStringLiteral("/onboarding/summary")));
        co_return OnboardingSummary::fromJson(Conventions::unwrappedPayload(response.data()));
    } catch (const std::exception& error) {
        Conventions::logFailure(kOnboardingRepositoryTag, QStringLiteral("Error fetching summary"),
                                error);
        throw;
    }
}

QCoro::Task<QANextResponse> OnboardingRepository::getQANext(QString stepId, QString substepId)
{
    DioClient& client = *m_client;
    try {
        HttpRequest request = HttpRequest::get(QStringLiteral("/onboarding/qa/next"));
        request.query.append({QStringLiteral("stepId"), stepId});
        request.query.append({QStringLiteral("substepId"), substepId});
        const HttpResponse response = co_await client.request(std::move(request));
        co_return QANextResponse::fromJson(Conventions::unwrappedPayload(response.data()));
    } catch (const std::exception& error) {
        Conventions::logFailure(kOnboardingRepositoryTag, QStringLiteral("Error fetching QA next"),
                                error);
        throw;
    }
}

QCoro::Task<qint64> OnboardingRepository::submitQAAnswer(QAAnswer answer)
{
    DioClient& client = *m_client;
    try {
        const HttpResponse response = co_await client.request(
            HttpRequest::post(QStringLiteral("/onboarding/qa/answer"), qaAnswerBody(answer)));
        co_return JsonRead::optionalInt(Conventions::unwrappedPayload(response.data()),
                                        "qaHistoryLength")
            .value_or(0);
    } catch (const std::exception& error) {
        Conventions::logFailure(kOnboardingRepositoryTag,
                                QStringLiteral("Error submitting QA answer"), error);
        throw;
    }
}

QCoro::Task<OnboardingStatus> OnboardingRepository::reset()
{
    DioClient& client = *m_client;
    try {
        const HttpResponse response =
            co_await client.request(HttpRequest::post(QStringLiteral("/onboarding/reset")));
        co_return OnboardingStatus::fromJson(Conventions::unwrappedPayload(response.data()));
    } catch (const std::exception& error) {
        Conventions::logFailure(kOnboardingRepositoryTag,
                                QStringLiteral("Error resetting onboarding"), error);
        throw;
    }
}

QCoro::Task<OnboardingStatus> OnboardingRepository::retryStep(QString stepId)
{
    DioClient& client = *m_client;
    try {
        const HttpResponse response =
            co_await client.request(HttpRequest::post(stepPath(stepId, "retry")));
        co_return OnboardingStatus::fromJson(Conventions::unwrappedPayload(response.data()));
    } catch (const std::exception& error) {
        Conventions::logFailure(kOnboardingRepositoryTag, QStringLiteral("Error retrying step"),
                                error);
        throw;
    }
}

QCoro::Task<OnboardingStatus> OnboardingRepository::skipStep(QString stepId)
{
    DioClient& client = *m_client;
    try {
        HttpRequest request = HttpRequest::put(stepPath(stepId, "skip"), Json());
        request.json.reset();
        const HttpResponse response = co_await client.request(std::move(request));
        co_return OnboardingStatus::fromJson(Conventions::unwrappedPayload(response.data()));
    } catch (const std::exception& error) {
        Conventions::logFailure(kOnboardingRepositoryTag, QStringLiteral("Error skipping step"),
                                error);
        throw;
    }
}

QCoro::Task<void> OnboardingRepository::kickOff(QString stepId, Json data)
{
    DioClient& client = *m_client;
    try {
        co_await Conventions::sendIgnoringBody(
            client,
            HttpRequest::put(QStringLiteral("/onboarding/kick-off"), kickOffBody(stepId, data)));
    } catch (const std::exception& error) {
        Conventions::logFailure(kOnboardingRepositoryTag, QStringLiteral("Error kicking off step"),
                                error);
        throw;
    }
}

QCoro::Task<OnboardingStatus> OnboardingRepository::completeOnboarding(QString reason)
{
    DioClient& client = *m_client;
    std::optional<OnboardingStatus> status;
    try {
        const HttpResponse response = co_await client.request(
            HttpRequest::put(QStringLiteral("/onboarding/complete"), reasonBody(reason)));
        status = OnboardingStatus::fromJson(Conventions::unwrappedPayload(response.data()));
    } catch (const std::exception& error) {
        Conventions::logFailure(kOnboardingRepositoryTag,
                                QStringLiteral("Error completing onboarding"), error);
        throw;
    }
    try {
        co_await refreshSession();
    } catch (const std::exception& error) {
        consolePrint(QStringLiteral("[OnboardingRepository] Session refresh after completion "
                                    "failed: ") +
                     Conventions::errorText(error));
    }
    co_return OnboardingStatus(*status);
}
