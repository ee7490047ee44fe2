#include "repositories/voice_preferences_repository.h"

#include "repositories/voice_preferences_exception.h"
#include "services/dio_client.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

const QString kVoicePreferencesRepositoryTag = QStringLiteral("VoicePreferencesRepository");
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
    try {
        const HttpResponse response =
            co_await DioClient::instance().request(HttpRequest::get(kVoicePreferencesPath));
        const Json prefs = prefsOf(response.data());
        co_return JsonRead::strictFlag(prefs, "transcriptDisclosure", false);
    } catch (const VoicePreferencesException& error) {
        Conventions::logFailure(kVoicePreferencesRepositoryTag, QStringLiteral("fetch failed"),
                                error);
        throw;
    } catch (const std::exception& error) {
        Conventions::logFailure(kVoicePreferencesRepositoryTag, QStringLiteral("fetch failed"),
                                error);
        throw VoicePreferencesException(
            QStringLiteral("I couldn't load your call settings. Try again in a moment."));
    }
}

QCoro::Task<bool> VoicePreferencesRepository::update(bool transcriptDisclosure) const
{
    try {
        Json body = Json::object();
        body["transcriptDisclosure"] = transcriptDisclosure;
        const HttpResponse response =
            co_await DioClient::instance().request(HttpRequest::put(kVoicePreferencesPath, std::move(body)));
        const Json prefs = prefsOf(response.data());
        const Json* saved = JsonRead::find(prefs, "transcriptDisclosure");
        if (!saved || !saved->is_boolean()) {
            throwShapeFailure();
        }
        co_return saved->get<bool>();
    } catch (const VoicePreferencesException& error) {
        Conventions::logFailure(kVoicePreferencesRepositoryTag, QStringLiteral("update failed"),
                                error);
        throw;
    } catch (const std::exception& error) {
        Conventions::logFailure(kVoicePreferencesRepositoryTag, QStringLiteral("update failed"),
                                error);
        throw VoicePreferencesException(
            QStringLiteral("I couldn't save that change. Try again in a moment."));
    }
}
