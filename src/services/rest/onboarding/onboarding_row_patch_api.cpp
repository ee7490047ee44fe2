#include "services/rest/onboarding/onboarding_row_patch_api.h"

#include "services/net/onboarding_http_override.h"
#include "services/net/rest_call.h"
#include "services/rest/onboarding/onboarding_plan_replies.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

namespace {

using Json = nlohmann::ordered_json;

using OnboardingPlanReplies::failShape;
using OnboardingPlanReplies::failureBody;
using OnboardingPlanReplies::failureMessage;
using OnboardingPlanReplies::failureText;
using OnboardingPlanReplies::readData;
using OnboardingPlanReplies::shapeOf;

} // namespace

OnboardingRowPatchApi::OnboardingRowPatchApi(DioClient& client)
    : m_client(&client)
    , m_hold(OnboardingHttpOverride::shareOf(client))
{
}

QCoro::Task<RowPatchResult> OnboardingRowPatchApi::patchRow(RowPatchRequest patch) const
{
    HttpRequest request =
        HttpRequest::post(QStringLiteral("/onboarding/patch-row"), patch.toJson());
    const HttpRequest sent = request;
    auto sending = RestCall::mapped(*m_client, std::move(request), [](const DioException& error) {
        const std::optional<int> status = error.statusCode();
        if (status == 409) {
            throw RowPatchConflictException();
        }
        if (status == 422) {
            std::optional<QString> message;
            const Json* body = failureBody(error);
            const Json* data =
                body && body->is_object() ? JsonRead::lenientObject(*body, "data") : nullptr;
            if (data) {
                const auto it = data->find("message");
                if (it != data->end() && it->is_string()) {
                    message = QString::fromStdString(it->get<std::string>());
                }
            } else {
                message = failureText(error, "message");
            }
            throw RowPatchUnprocessableException(
                message.value_or(QString::fromUtf8(kDefaultUnprocessable)));
        }
        if (status == 400 || status == 404) {
            throw OnboardingPlanError(failureMessage(error, QString::fromUtf8(kDefaultRefused)));
        }
    });
    const HttpResponse response = co_await std::move(sending);
    if (!response.data().is_object()) {
        debugPrint(lcOnboarding(),
                   QStringLiteral("[RowPatchApi] unexpected response shape: ") + shapeOf(response));
        failShape(sent, response, QStringLiteral("Unexpected response from patch-row."));
    }
    RowPatchResult result = readData<RowPatchResult>(
        sent, response, QStringLiteral("Unexpected data shape from patch-row."));
    co_return result;
}
