#include "repositories/notification_preferences_repository.h"

#include "repositories/notification_preferences_exception.h"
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

constexpr RestCall::Origin kNotificationPreferencesRepository{lcSettings,
                                                              "NotificationPreferencesRepository"};
const QString kNotificationPreferencesRepositoryPath =
    QStringLiteral("/user/notification-preferences");

// The object under "data" of an ok-envelope reply; a reply of any other shape raises the shape
// failure.
Json payloadOf(const Json& body)
{
    std::optional<Json> data;
    if (JsonRead::lenientObject(body, "data")) {
        data = Conventions::okEnvelope(body);
    }
    if (!data) {
        throw NotificationPreferencesException(
            QStringLiteral("Server returned an unexpected response shape."));
    }
    return std::move(*data);
}

} // namespace

QCoro::Task<NotificationPreferencesResponse> NotificationPreferencesRepository::fetch() const
{
    return RestCall::rethrownAs<NotificationPreferencesException>(
        RestCall::json(
            kNotificationPreferencesRepository.repository(QStringLiteral("fetch failed")),
            HttpRequest::get(kNotificationPreferencesRepositoryPath),
            [](const Json& body) {
                const Json data = payloadOf(body);
                NotificationPreferencesResponse result;
                if (const Json* prefs = JsonRead::lenientObject(data, "prefs")) {
                    JsonRead::readNested(
                        "prefs", [&] { result.prefs = NotificationPrefs::fromJson(*prefs); });
                }
                JsonRead::forEachObject(data, "catalog", [&](const Json& element) {
                    result.catalog.append(NotificationCategoryCatalogEntry::fromJson(element));
                });
                return result;
            }),
        [] {
            return NotificationPreferencesException(QStringLiteral(
                "I couldn't load your notification settings. Try again in a moment."));
        });
}

QCoro::Task<NotificationPrefs> NotificationPreferencesRepository::update(Json changes) const
{
    return RestCall::rethrownAs<NotificationPreferencesException>(
        RestCall::json(
            kNotificationPreferencesRepository.repository(QStringLiteral("update failed")),
            HttpRequest::put(kNotificationPreferencesRepositoryPath, std::move(changes)),
            [](const Json& body) {
                const Json data = payloadOf(body);
                const Json* prefs = JsonRead::lenientObject(data, "prefs");
                if (!prefs) {
                    throw NotificationPreferencesException(
                        QStringLiteral("Server returned an unexpected response shape."));
                }
                NotificationPrefs saved;
                JsonRead::readNested("prefs", [&] { saved = NotificationPrefs::fromJson(*prefs); });
                return saved;
            }),
        [] {
            return NotificationPreferencesException(
                QStringLiteral("I couldn't save that change. Try again in a moment."));
        });
}
