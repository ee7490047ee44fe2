#include "services/setup_session_service.h"

#include "services/dio_client.h"
#include "services/dio_exception.h"
#include "services/setup_session_exception.h"
#include "utils/console.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace {

using Json = nlohmann::ordered_json;

void logFailure(const std::exception& error)
{
    debugPrint(QStringLiteral("[SetupSessionService] openSession failed: ") +
               QString::fromUtf8(error.what()));
}

SetupSessionHandle handleOf(const Json& data)
{
    const Json* id = JsonRead::find(data, "conversationId");
    return SetupSessionHandle{id ? JsonRead::textForm(*id) : QString()};
}

} // namespace

QCoro::Task<SetupSessionHandle> SetupSessionService::openSession(JsonObject context,
                                                                 SetupKind kind,
                                                                 SetupOriginHint originHint) const
{
    try {
        Json body = Json::object();
        body["kind"] = setupKindWire(kind).toStdString();
        body["originHint"] = setupOriginHintWire(originHint).toStdString();
        if (!context.isEmpty()) {
            body["context"] = context.json();
        }
        const HttpResponse response = co_await DioClient::instance().request(
            HttpRequest::post(QStringLiteral("/setup/sessions"), std::move(body)));
        if (const Json* data = JsonRead::lenientObject(response.data(), "data")) {
            SetupSessionHandle handle = handleOf(*data);
            co_return handle;
        }
        throw SetupSessionException(QStringLiteral("Empty response from setup session open"),
                                    response.statusCode());
    } catch (const SetupSessionException& error) {
        logFailure(error);
        throw;
    } catch (const std::exception& error) {
        logFailure(error);
        throw SetupSessionException(QStringLiteral("Couldn't open setup session — try again?"));
    }
}
