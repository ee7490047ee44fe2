#include "services/rest/connections/key_setup_service.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "utils/json_read.h"

namespace KeySetupServiceDetail {

std::optional<QString> codeUnder(const nlohmann::ordered_json& body, const char* key)
{
    const nlohmann::ordered_json* value = JsonRead::find(body, key);
    if (!value) {
        return std::nullopt;
    }
    return JsonRead::boundedTextForm(*value);
}

} // namespace KeySetupServiceDetail

std::optional<QString> KeySetupService::errorCodeOf(const DioException& error)
{
    using KeySetupServiceDetail::codeUnder;
    const std::optional<int> status = error.statusCode();
    if (error.type() != DioExceptionType::badResponse || !status || !error.response()) {
        return std::nullopt;
    }
    const nlohmann::ordered_json& body = error.response()->data();
    if (!body.is_object()) {
        return std::nullopt;
    }
    if (std::optional<QString> message = codeUnder(body, "message")) {
        return message;
    }
    return codeUnder(body, "error");
}

QCoro::Task<KeySetupCall> KeySetupService::call(QString path, nlohmann::ordered_json body)
{
    KeySetupCall outcome;
    try {
        HttpRequest request =
            HttpRequest::post(DioClient::url(path, MicroserviceHost::auth), std::move(body));
        // A refusal may echo the pasted key.
        request.logErrorStatusOnly = true;
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
        outcome.answered = true;
        outcome.body = response.data();
    } catch (const DioException& error) {
        outcome.errorCode = errorCodeOf(error);
        outcome.failureText = error.message();
    } catch (const std::exception& error) {
        outcome.failureText = QString::fromUtf8(error.what());
    }
    co_return outcome;
}

QCoro::Task<KeySetupReply> KeySetupService::submit(QString path, nlohmann::ordered_json body)
{
    KeySetupReply reply;
    const KeySetupCall outcome = co_await call(std::move(path), std::move(body));
    if (!outcome.answered) {
        reply.errorCode = outcome.errorCode;
        co_return reply;
    }
    const nlohmann::ordered_json& data = outcome.body;
    if (data.is_object() &&
        JsonRead::lenientText(data, "status") == std::optional(QStringLiteral("success"))) {
        reply.accepted = true;
        reply.body = data;
    }
    co_return reply;
}
