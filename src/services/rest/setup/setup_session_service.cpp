#include "services/rest/setup/setup_session_service.h"

#include "services/net/rest_call.h"
#include "services/rest/setup/setup_session_exception.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

constexpr RestCall::Origin kSetupSessionService{lcConnectors, "SetupSessionService"};

SetupSessionHandle handleOf(const Json& data)
{
    const Json* id = JsonRead::find(data, "conversationId");
    return SetupSessionHandle{id ? JsonRead::textForm(*id) : QString()};
}

} // namespace

QCoro::Task<SetupSessionHandle> SetupSessionService::openSession(JsonObject context, SetupKind kind,
                                                                 SetupOriginHint originHint) const
{
    Json body = Json::object();
    body["kind"] = setupKindWire(kind).toStdString();
    body["originHint"] = setupOriginHintWire(originHint).toStdString();
    if (!context.isEmpty()) {
        body["context"] = context.json();
    }
    return RestCall::rethrownAs<SetupSessionException>(
        RestCall::reply(kSetupSessionService.failed(QStringLiteral("openSession")).atDebugLevel(),
                        HttpRequest::post(QStringLiteral("/setup/sessions"), std::move(body)),
                        [](const HttpResponse& response) {
                            if (const Json* data =
                                    JsonRead::lenientObject(response.data(), "data")) {
                                return handleOf(*data);
                            }
                            throw SetupSessionException(
                                QStringLiteral("Empty response from setup session open"),
                                response.statusCode());
                        }),
        [] {
            return SetupSessionException(
                QStringLiteral("Couldn't open setup session — try again?"));
        });
}
