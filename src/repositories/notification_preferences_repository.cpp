#include "repositories/notification_preferences_repository.h"

#include "repositories/notification_preferences_exception.h"
#include "services/dio_client.h"
#include "services/http_request.h"
#include "services/http_response.h"
#include "services/repository_conventions.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using Conventions = RepositoryConventions;

const QString kNotificationPreferencesRepositoryTag =
    QStringLiteral("NotificationPreferencesRepository");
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
    try {
        const HttpResponse response = co_await DioClient::instance().request(
            HttpRequest::get(kNotificationPreferencesRepositoryPath));
        const Json data = payloadOf(response.data());
        NotificationPreferencesResponse result;
        if (const Json* prefs = JsonRead::lenientObject(data, "prefs")) {
            JsonRead::readNested("prefs",
                                 [&] { result.prefs = NotificationPrefs::fromJson(*prefs); });
        }
        JsonRead::forEachObject(data, "catalog", [&](const Json& element) {
            result.catalog.append(NotificationCategoryCatalogEntry::fromJson(element));
        });
        co_return result;
    } catch (const NotificationPreferencesException& error) {
        Conventions::logFailure(kNotificationPreferencesRepositoryTag,
                                QStringLiteral("fetch failed"), error);
        throw;
    } catch (const std::exception& error) {
        Conventions::logFailure(kNotificationPreferencesRepositoryTag,
                                QStringLiteral("fetch failed"), error);
        throw NotificationPreferencesException(
            QStringLiteral("I couldn't load your notification settings. Try again in a moment."));
    }
}

QCoro::Task<NotificationPrefs> NotificationPreferencesRepository::update(Json changes) const
{
    try {
        const HttpResponse response = co_await DioClient::instance().request(
            HttpRequest::put(kNotificationPreferencesRepositoryPath, std::move(changes)));
        const Json data = payloadOf(response.data());
        const Json* prefs = JsonRead::lenientObject(data, "prefs");
        if (!prefs) {
            throw NotificationPreferencesException(
                QStringLiteral("Server returned an unexpected response shape."));
        }
        NotificationPrefs saved;
        JsonRead::readNested("prefs", [&] { saved = NotificationPrefs::fromJson(*prefs); });
        co_return saved;
    } catch (const NotificationPreferencesException& error) {
        Conventions::logFailure(kNotificationPreferencesRepositoryTag,
                                QStringLiteral("update failed"), error);
        throw;
    } catch (const std::exception& error) {
        Conventions::logFailure(kNotificationPreferencesRepositoryTag,
                                QStringLiteral("update failed"), error);
        throw NotificationPreferencesException(
            QStringLiteral("I couldn't save that change. Try again in a moment."));
    }
}
