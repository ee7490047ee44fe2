#include "services/rest/onboarding/onboarding_brand_kit_ack_api.h"

#include "services/net/onboarding_http_override.h"
#include "services/net/rest_call.h"
#include "services/rest/onboarding/onboarding_plan_replies.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

BrandKitAckResult BrandKitAckResult::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    BrandKitAckResult result;
    result.submittedAt = JsonRead::optionalText(json, "submittedAt");
    result.skipped = JsonRead::optionalFlag(json, "skipped");
    result.brandKitId = JsonRead::optionalText(json, "brandKitId");
    return result;
}

OnboardingBrandKitAckApi::OnboardingBrandKitAckApi(DioClient& client)
    : m_client(&client)
    , m_hold(OnboardingHttpOverride::shareOf(client))
{
}

QCoro::Task<BrandKitAckResult> OnboardingBrandKitAckApi::ack(std::optional<QString> brandKitId,
                                                             std::optional<bool> skipped) const
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    if (skipped) {
        body["skipped"] = *skipped;
    }
    if (brandKitId) {
        body["brandKitId"] = brandKitId->toStdString();
    }
    HttpRequest request =
        HttpRequest::post(QStringLiteral("/onboarding/brand-kit/ack"), std::move(body));
    const HttpRequest sent = request;
    auto sending = RestCall::mapped(*m_client, std::move(request), [](const DioException& error) {
        if (error.statusCode() == 400) {
            throw BrandKitAckValidationException(OnboardingPlanReplies::failureMessage(
                error, QString::fromUtf8(kValidationDefault)));
        }
    });
    const HttpResponse response = co_await std::move(sending);
    const nlohmann::ordered_json* data = OnboardingPlanReplies::dataObject(response);
    if (!data) {
        throw DioException(DioExceptionType::unknown, sent, response,
                           QString::fromUtf8(kUnexpected));
    }
    co_return BrandKitAckResult::fromJson(*data);
}
