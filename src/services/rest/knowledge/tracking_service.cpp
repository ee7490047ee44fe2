#include "services/rest/knowledge/tracking_service.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <QStringList>

#include <nlohmann/json.hpp>

#include <stdexcept>

using Json = nlohmann::ordered_json;

namespace {

constexpr RestCall::Origin kTrackingService{lcConnectors, "TrackingService"};
const QString kTrackingTag = QStringLiteral("[TrackingService] ");

JsonObject trackedItemOf(const Json& element)
{
    if (!element.is_object()) {
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("items"),
                            QStringLiteral("an item is not an object"));
    }
    return JsonObject(element);
}

// The items of an older reply: "feeds" for news, "data" for twitter, none for the others.
QList<JsonObject> trackedLegacyItems(const Json& body, const QString& type)
{
    const char* key = nullptr;
    if (type == QLatin1String("news")) {
        key = "feeds";
    } else if (type == QLatin1String("twitter")) {
        key = "data";
    }
    QList<JsonObject> items;
    if (!key) {
        return items;
    }
    const Json* list = JsonRead::find(body, key);
    if (!list) {
        return items;
    }
    if (!list->is_array()) {
        throw JsonReadError(JsonReadError::Kind::Type, QString::fromLatin1(key),
                            QStringLiteral("expected a list"));
    }
    for (const Json& element : *list) {
        items.append(trackedItemOf(element));
    }
    return items;
}

PaginatedResponse<JsonObject> trackedOnePage(QList<JsonObject> items,
                                             const PaginationParams& pagination)
{
    const auto total = static_cast<qint64>(items.size());
    return PaginatedResponse<JsonObject>(std::move(items), PaginationMeta({
                                                               .page = pagination.page,
                                                               .limit = pagination.limit,
                                                               .total = total,
                                                               .totalPages = 1,
                                                               .hasNext = false,
                                                               .hasPrevious = false,
                                                           }));
}

QString trackedKeysOf(const Json& object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        keys.append(QString::fromStdString(it.key()));
    }
    return keys.join(QStringLiteral(", "));
}

PaginatedResponse<JsonObject> trackedPageOf(const Json& body, const QString& type,
                                            const PaginationParams& pagination)
{
    if (body.is_object()) {
        const Json* data = JsonRead::lenientObject(body, "data");
        if (data) {
            const Json* items = JsonRead::find(*data, "items");
            const Json* meta = JsonRead::find(*data, "pagination");
            consolePrint(
                lcConnectors(),
                kTrackingTag + QStringLiteral("Paginated reply, keys: ") + trackedKeysOf(*data) +
                    QStringLiteral("; items: ") +
                    (items && items->is_array() ? QString::number(items->size())
                                                : QStringLiteral("none")) +
                    QStringLiteral("; pagination: ") +
                    (meta && meta->is_object() ? trackedKeysOf(*meta) : QStringLiteral("none")));
            return PaginatedResponse<JsonObject>::fromJson(*data, &trackedItemOf);
        }
        return trackedOnePage(trackedLegacyItems(body, type), pagination);
    }
    if (body.is_array()) {
        QList<JsonObject> items;
        for (const Json& element : body) {
            items.append(trackedItemOf(element));
        }
        return trackedOnePage(std::move(items), pagination);
    }
    consolePrint(lcConnectors(), kTrackingTag + QStringLiteral("No valid tracking data found"));
    return RepositoryConventions::emptyPage<JsonObject>(pagination);
}

QString trackedBodyType(const Json& body)
{
    if (body.is_null()) {
        return QStringLiteral("null");
    }
    return JsonRead::typeName(body);
}

} // namespace

QString TrackingService::endpointFor(const QString& type)
{
    if (type == QLatin1String("news")) {
        return QStringLiteral("/tracking/news/feeds");
    }
    for (const char* known : {"twitter", "youtube", "facebook", "instagram", "reddit"}) {
        if (type == QLatin1String(known)) {
            return QStringLiteral("/tracking/") + type;
        }
    }
    throw std::invalid_argument(QStringLiteral("Unknown tracker type: %1").arg(type).toStdString());
}

QCoro::Task<PaginatedResponse<JsonObject>>
TrackingService::getTrackedItems(PaginationParams pagination, QString type)
{
    const auto fetch = [pagination, type]() -> QCoro::Task<PaginatedResponse<JsonObject>> {
        consolePrint(lcConnectors(),
                     kTrackingTag + QStringLiteral("Getting %1 items: page=%2, limit=%3")
                                        .arg(type)
                                        .arg(pagination.page)
                                        .arg(pagination.limit));
        HttpRequest request = HttpRequest::get(endpointFor(type));
        request.query = RepositoryConventions::pageQuery(pagination);
        auto sending = DioClient::instance().request(std::move(request));
        const HttpResponse response = co_await std::move(sending);
        // The body's shape and size only: tracked items name people and pages.
        consolePrint(lcConnectors(), kTrackingTag + QStringLiteral("Reply: %1, %2 bytes")
                                                        .arg(trackedBodyType(response.data()))
                                                        .arg(response.bytes().size()));
        try {
            co_return trackedPageOf(response.data(), type, pagination);
        } catch (const std::exception& parsing) {
            consolePrint(lcConnectors(), kTrackingTag +
                                             QStringLiteral("Error parsing tracked items: ") +
                                             RepositoryConventions::errorText(parsing));
            throw;
        }
    };
    return RestCall::guarded(
        kTrackingService.line(QStringLiteral("Failed to fetch tracked items: ")), fetch);
}

QCoro::Task<void> TrackingService::deleteTrackedItem(QString itemId, QString type)
{
    consolePrint(lcConnectors(),
                 kTrackingTag + QStringLiteral("Deleting %1 item: %2").arg(type, itemId));
    const QString endpoint = endpointFor(type);
    Json idBody = Json::object();
    idBody["id"] = itemId.toStdString();
    HttpRequest request = HttpRequest::del(endpoint);
    if (type == QLatin1String("news")) {
        request.setJson(std::move(idBody));
    } else {
        request.path = endpoint + QLatin1Char('/') + RepositoryConventions::pathSegment(itemId);
        if (type == QLatin1String("youtube")) {
            request.setJson(std::move(idBody));
        }
    }
    co_await RepositoryConventions::sendIgnoringBody(DioClient::instance(), std::move(request));
    consolePrint(lcConnectors(),
                 kTrackingTag +
                     QStringLiteral("Successfully deleted %1 item: %2").arg(type, itemId));
}
