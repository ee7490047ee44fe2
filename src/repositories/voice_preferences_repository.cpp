#include "repositories/voice_preferences_repository.h"

#include "repositories/voice_preferences_exception.h"
#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

constexpr RestCall::Origin kVoicePreferencesRepository{lcSettings, "VoicePreferencesRepository"};
const QString kVoicePreferencesPath = QStringLiteral("/user/voice-preferences");

[[noreturn]] void throwShapeFailure()
{
    throw VoicePreferencesException(
        QStringLiteral("Server returned an unexpected response shape."));
}

// "data"."prefs" of an ok-envelope reply; a reply of any other shape raises the shape failure.
Json prefsOf(const Json& body)
{
    std::optional<Json> data;
    if (JsonRead::lenientObject(body, "data")) {
        data = Conventions::okEnvelope(body);
    }
    const Json* prefs = data ? JsonRead::lenientObject(*data, "prefs") : nullptr;
    if (!prefs) {
        throwShapeFailure();
    }
    return *prefs;
}

} // namespace

QCoro::Task<bool> VoicePreferencesRepository::fetch() const
{
    return RestCall::rethrownAs<VoicePreferencesException>(
        RestCall::json(kVoicePreferencesRepository.repository(QStringLiteral("fetch failed")),
                       HttpRequest::get(kVoicePreferencesPath),
                       [](const Json& body) {
                           return JsonRead::strictFlag(prefsOf(body), "transcriptDisclosure",
                                                       false);
                       }),
        [] {
            return VoicePreferencesException(
                QStringLiteral("I couldn't load your call settings. Try again in a moment."));
        });
}

QCoro::Task<bool> VoicePreferencesRepository::update(bool transcriptDisclosure) const
{
    Json body = Json::object();
    body["transcriptDisclosure"] = transcriptDisclosure;
    return RestCall::rethrownAs<VoicePreferencesException>(
        RestCall::json(kVoicePreferencesRepository.repository(QStringLiteral("update failed")),
                       HttpRequest::put(kVoicePreferencesPath, std::move(body)),
                       [](const Json& reply) {
                           const Json prefs = prefsOf(reply);
                           const Json* saved = JsonRead::find(prefs, "transcriptDisclosure");
                           if (!saved || !saved->is_boolean()) {
                               throwShapeFailure();
                           }
                           return saved->get<bool>();
                       }),
        [] {
            return VoicePreferencesException(
                QStringLiteral("I couldn't save that change. Try again in a moment."));
        });
}
