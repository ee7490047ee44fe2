#include "services/rest/connections/user_connection_service.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "utils/key_setup_rules.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace UserConnectionServiceDetail {

QString shown(QString text)
{
    return KeySetupRules::shownFailure(std::move(text));
}

} // namespace UserConnectionServiceDetail

QCoro::Task<UserConnectionReply> UserConnectionService::save(nlohmann::ordered_json body,
                                                             QString fallbackCode)
{
    using UserConnectionServiceDetail::shown;
    UserConnectionReply reply;
    try {
        HttpRequest request =
            HttpRequest::post(QStringLiteral("/user-connections"), std::move(body));
        // The body carries the account's secrets, which a refusal may echo.
        request.logErrorStatusOnly = true;
        const HttpResponse response = co_await DioClient::instance().request(std::move(request));
        const nlohmann::ordered_json& data = response.data();
        if (data.is_object() &&
            JsonRead::lenientText(data, "status") == std::optional(QStringLiteral("success"))) {
            reply.accepted = true;
            co_return reply;
        }
        std::optional<QString> message;
        if (data.is_object()) {
            if (const nlohmann::ordered_json* value = JsonRead::find(data, "message")) {
                message = JsonRead::boundedTextForm(*value);
            }
        }
        reply.failure = shown(message && !message->isEmpty() ? *message : fallbackCode);
    } catch (const DioException& error) {
        reply.failure = shown(error.message());
    } catch (const std::exception&) {
        reply.failure = fallbackCode;
    }
    co_return reply;
}
