#include "services/rest/onboarding/onboarding_plan_replies.h"

#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "utils/json_read.h"

namespace OnboardingPlanReplies {

QString shapeOf(const HttpResponse& response)
{
    return JsonRead::typeName(response.data()) + QStringLiteral(" (") +
           QString::number(response.bytes().size()) + QStringLiteral(" bytes)");
}

const Json* failureBody(const DioException& error)
{
    if (!error.response()) {
        return nullptr;
    }
    return &error.response()->data();
}

std::optional<QString> failureText(const DioException& error, const char* key)
{
    const Json* body = failureBody(error);
    if (!body || !body->is_object()) {
        return std::nullopt;
    }
    const auto it = body->find(key);
    if (it == body->end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

QString failureMessage(const DioException& error, const QString& fallback)
{
    return failureText(error, "message").value_or(fallback);
}

const Json* dataObject(const HttpResponse& response)
{
    const Json& body = response.data();
    if (!body.is_object()) {
        return nullptr;
    }
    return JsonRead::lenientObject(body, "data");
}

void failShape(const HttpRequest& sent, const HttpResponse& response, const QString& text)
{
    throw DioException(DioExceptionType::unknown, sent, response, text);
}

} // namespace OnboardingPlanReplies
