#include "services/rest/knowledge/content_service.h"

#include "services/net/dio_client.h"
#include "services/net/domain_reply.h"
#include "services/net/http_request.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "services/stores/data_cache.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

std::optional<bool> g_contentLastHasNextPage;

constexpr RestCall::Origin kContentService{lcContent, "ContentService"};

std::optional<QString> contentPlatformFromType(const QString& type)
{
    static const QList<std::pair<QString, QString>> table = {
        {QStringLiteral("tweet"), QStringLiteral("twitter")},
        {QStringLiteral("twitter"), QStringLiteral("twitter")},
        {QStringLiteral("youtube"), QStringLiteral("youtube")},
        {QStringLiteral("instagram"), QStringLiteral("instagram")},
        {QStringLiteral("reddit"), QStringLiteral("reddit")},
        {QStringLiteral("post"), QStringLiteral("facebook")},
        {QStringLiteral("facebook"), QStringLiteral("facebook")},
        {QStringLiteral("news"), QStringLiteral("newspaper")},
    };
    const QString key = type.toLower();
    for (const auto& [known, platform] : table) {
        if (known == key) {
            return platform;
        }
    }
    return std::nullopt;
}

std::optional<bool> contentHasNextPage(const Json& body)
{
    if (!body.is_object()) {
        return std::nullopt;
    }
    const Json* flag = JsonRead::find(body, "hasNextPage");
    if (!flag) {
        const Json* data = JsonRead::lenientObject(body, "data");
        flag = data ? JsonRead::find(*data, "hasNextPage") : nullptr;
    }
    return flag && flag->is_boolean() ? std::optional<bool>(flag->get<bool>()) : std::nullopt;
}

Json contentRawItems(const Json& body, const QString& contentType)
{
    consolePrint(lcContent(), QStringLiteral("[ContentService] Processing response for ") +
                                  contentType + QStringLiteral(" content"));
    if (body.is_array()) {
        consolePrint(lcContent(), QStringLiteral("[ContentService] Response is a List with ") +
                                      QString::number(body.size()) + QStringLiteral(" items"));
        consolePrint(lcContent(), QStringLiteral("[ContentService] Using direct list response"));
        return body;
    }
    if (!body.is_object()) {
        return Json::array();
    }
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it) {
        keys.append(QString::fromStdString(it.key()));
    }
    consolePrint(lcContent(), QStringLiteral("[ContentService] Response is a Map with keys: ") +
                                  keys.join(QStringLiteral(", ")));
    for (const char* key : {"items", "data", "content"}) {
        const Json* list = JsonRead::find(body, key);
        if (list && list->is_array()) {
            consolePrint(lcContent(), QStringLiteral("[ContentService] Using ") +
                                          QLatin1String(key) + QStringLiteral(" field with ") +
                                          QString::number(list->size()) + QStringLiteral(" items"));
            return *list;
        }
    }
    return Json::array();
}

} // namespace

std::optional<bool> ContentService::lastHasNextPage()
{
    return g_contentLastHasNextPage;
}

QString ContentService::cacheKey(const QString& contentType, int page, const QStringList& keptTypes,
                                 const std::optional<QString>& day)
{
    QString key = QStringLiteral("content_") +
                  (keptTypes.isEmpty() ? contentType : keptTypes.join(QLatin1Char('+'))) +
                  QLatin1Char('_') + QString::number(page) + QLatin1Char('_') +
                  QString::number(kPageSize);
    if (day) {
        key += QLatin1Char('_') + *day;
    }
    return key;
}

QString ContentService::platformOf(const nlohmann::ordered_json& item, const QString& contentType)
{
    if (const Json* platform = JsonRead::find(item, "platform")) {
        const std::optional<QString> text = JsonRead::boundedTextForm(*platform);
        if (text && !text->isEmpty()) {
            return *text;
        }
    }
    if (const Json* type = JsonRead::find(item, "contentType")) {
        if (const auto text = JsonRead::boundedTextForm(*type)) {
            if (const auto platform = contentPlatformFromType(*text)) {
                return *platform;
            }
        }
    }
    return contentPlatformFromType(contentType).value_or(QStringLiteral("updates"));
}

QCoro::Task<std::optional<QList<SocialUpdate>>>
ContentService::fetchContent(QString contentType, int page, std::optional<QStringList> types,
                             std::optional<QString> day, bool forceRefresh)
{
    const auto read = [=]() -> QCoro::Task<std::optional<QList<SocialUpdate>>> {
        QStringList kept;
        for (const QString& type : types.value_or(QStringList())) {
            if (!type.trimmed().isEmpty()) {
                kept.append(type);
            }
        }
        std::sort(kept.begin(), kept.end());
        const QString segment = kept.isEmpty() ? contentType : QStringLiteral("all");
        const DataCache::Fetch fetch = [segment, page, kept, day,
                                        contentType]() -> QCoro::Task<Json> {
            HttpRequest request = HttpRequest::get(QStringLiteral("/content/") +
                                                   RepositoryConventions::pathSegment(segment));
            request.query = {{QStringLiteral("page"), QString::number(page)},
                             {QStringLiteral("limit"), QString::number(kPageSize)}};
            if (!kept.isEmpty()) {
                request.query.append({QStringLiteral("types"), kept.join(QLatin1Char(','))});
            }
            if (day && !day->isEmpty()) {
                request.query.append({QStringLiteral("date"), *day});
            }
            const HttpResponse response = co_await RestCall::sharedClient().request(request);
            g_contentLastHasNextPage = contentHasNextPage(response.data());
            co_return contentRawItems(response.data(), contentType);
        };
        const Json items = co_await DataCache::getOrFetch(kPageTtlSeconds, fetch,
                                                          cacheKey(contentType, page, kept, day),
                                                          DataCache::Kind::Array, forceRefresh);
        QList<SocialUpdate> updates;
        for (const Json& item : items) {
            JsonRead::requireObject(item);
            Json copy = item;
            copy["platform"] = JsonWrite::text(platformOf(item, contentType));
            updates.append(SocialUpdate::fromJson(copy));
        }
        consolePrint(lcContent(), QStringLiteral("[ContentService] Final items count: ") +
                                      QString::number(updates.size()));
        co_return updates;
    };
    return RestCall::orElse(
        RestCall::guarded(kContentService.line(QStringLiteral("Failed to fetch ") + contentType +
                                               QStringLiteral(" content: ")),
                          read),
        std::nullopt);
}

QCoro::Task<std::optional<SocialUpdate>> ContentService::fetchUpdateById(QString id)
{
    return RestCall::orElse(RestCall::json(
                                kContentService.failed("fetchUpdateById", id),
                                [id] {
                                    return HttpRequest::get(QStringLiteral("/content/item/") +
                                                            RepositoryConventions::pathSegment(id));
                                },
                                DomainReply::dataRecord<SocialUpdate>),
                            std::nullopt);
}
