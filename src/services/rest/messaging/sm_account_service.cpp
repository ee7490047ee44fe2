#include "services/rest/messaging/sm_account_service.h"

#include "services/app_wide/service_locator.h"
#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "services/rest/auth/auth_service.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace {

using Json = nlohmann::ordered_json;

constexpr RestCall::Origin kSMAccountService{lcConnectors, "SMAccountService"};

RestCall::FailureLine smAccountFailure(const char* operation)
{
    return kSMAccountService.line(QLatin1String(operation) + QStringLiteral(" error: "));
}

// The reply body as an object: an absent body reads as the empty object; a body of another kind
// fails the call.
Json smAccountBody(const HttpResponse& response)
{
    const Json& body = response.data();
    if (body.is_null()) {
        return Json::object();
    }
    if (!body.is_object()) {
        throw JsonReadError(JsonReadError::Kind::Type, QString(),
                            QStringLiteral("expected an object, found ") +
                                JsonRead::typeName(body));
    }
    return body;
}

// Sends `request` and reads the reply's object body through `read`; a failure of either is
// logged under `operation` and passed on.
template <class Read> auto smAccountFetch(const char* operation, HttpRequest request, Read read)
{
    return RestCall::reply(smAccountFailure(operation), std::move(request),
                           [read = std::move(read)](const HttpResponse& response) {
                               return read(smAccountBody(response));
                           });
}

HttpRequest smAccountGet(const char* path, QList<std::pair<QString, QString>> query)
{
    HttpRequest request =
        HttpRequest::get(DioClient::url(QLatin1String(path), MicroserviceHost::sm));
    request.query = std::move(query);
    return request;
}

HttpRequest smAccountPost(const char* path, Json body)
{
    return HttpRequest::post(DioClient::url(QLatin1String(path), MicroserviceHost::sm),
                             std::move(body));
}

// Every element of a list through the record's reader; anything but a list gives none.
template <class T> QList<T> smAccountRecords(const Json* value)
{
    QList<T> records;
    if (!value || !value->is_array()) {
        return records;
    }
    for (const Json& element : *value) {
        records.append(T::fromJson(element));
    }
    return records;
}

// "data"."data" when "data" is an object holding it, else "data".
const Json* smAccountNestedList(const Json& body)
{
    const Json* data = JsonRead::find(body, "data");
    if (data && data->is_object()) {
        if (const Json* inner = JsonRead::find(*data, "data")) {
            return inner;
        }
    }
    return data;
}

QList<JsonObject> smAccountPublicPosts(const Json& body)
{
    const Json* list = nullptr;
    const Json* data = JsonRead::find(body, "data");
    if (data && data->is_array()) {
        list = data;
    } else if (data && data->is_object()) {
        list = JsonRead::find(*data, "posts");
    } else {
        list = JsonRead::find(body, "posts");
    }
    QList<JsonObject> posts;
    if (!list || !list->is_array()) {
        return posts;
    }
    for (const Json& element : *list) {
        if (element.is_object()) {
            posts.append(JsonObject(element));
        }
    }
    return posts;
}

JsonObject smAccountInsights(const Json& body)
{
    const Json* data = JsonRead::find(body, "data");
    return data && data->is_object() ? JsonObject(*data) : JsonObject();
}

Json smAccountModerationBody(const char* ownerKey, const QString& ownerId, const QString& commentId)
{
    Json body = Json::object();
    body["userId"] = JsonWrite::text(SMAccountService::actingUserId());
    body[ownerKey] = JsonWrite::text(ownerId);
    body["commentId"] = JsonWrite::text(commentId);
    return body;
}

QCoro::Task<void> smAccountModerate(const char* operation, const char* path, Json body)
{
    return RestCall::send(smAccountFailure(operation), smAccountPost(path, std::move(body)));
}

} // namespace

QString SMAccountService::actingUserId()
{
    AuthService& auth = ServiceLocator::instance().authService();
    if (const auto& context = auth.sessionContext(); context && !context->userId().isEmpty()) {
        return context->userId();
    }
    if (const auto& user = auth.currentUser()) {
        return user->id();
    }
    return {};
}

QCoro::Task<QList<SMAccount>> SMAccountService::getAccounts(QString category)
{
    const QString userId = actingUserId();
    // An id is one encoded segment; without a user the path ends at its slash.
    const QString path =
        QStringLiteral("/sm-accounts/") +
        (userId.isEmpty() ? QString() : RepositoryConventions::pathSegment(userId));
    HttpRequest request = HttpRequest::get(path);
    request.query = {{QStringLiteral("category"), category}};
    auto call = smAccountFetch("getAccounts", std::move(request), [](const Json& body) {
        const Json* data = JsonRead::find(body, "data");
        if (!data) {
            return QList<SMAccount>();
        }
        if (!data->is_object()) {
            throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("data"),
                                QStringLiteral("expected an object, found ") +
                                    JsonRead::typeName(*data));
        }
        return smAccountRecords<SMAccount>(JsonRead::find(*data, "accounts"));
    });
    co_return co_await std::move(call);
}

QCoro::Task<QList<InstagramComment>> SMAccountService::getInstagramComments(QString igUserId,
                                                                            QString mediaId)
{
    Json body = Json::object();
    body["userId"] = JsonWrite::text(actingUserId());
    body["igUserId"] = JsonWrite::text(igUserId);
    body["mediaId"] = JsonWrite::text(mediaId);
    HttpRequest request = smAccountPost("/instagram/get-comments", std::move(body));
    auto call = smAccountFetch("getInstagramComments", std::move(request), [](const Json& reply) {
        return smAccountRecords<InstagramComment>(smAccountNestedList(reply));
    });
    co_return co_await std::move(call);
}

QCoro::Task<QList<FacebookComment>> SMAccountService::getFacebookComments(QString pageId,
                                                                          QString postId)
{
    HttpRequest request =
        smAccountGet("/facebook/get-comments", {{QStringLiteral("userId"), actingUserId()},
                                                {QStringLiteral("pageId"), pageId},
                                                {QStringLiteral("postId"), postId}});
    auto call = smAccountFetch("getFacebookComments", std::move(request), [](const Json& reply) {
        return smAccountRecords<FacebookComment>(smAccountNestedList(reply));
    });
    co_return co_await std::move(call);
}

QCoro::Task<QList<InstagramPost>> SMAccountService::getInstagramPosts(QString accountId)
{
    Json body = Json::object();
    body["userId"] = JsonWrite::text(actingUserId());
    body["accountId"] = JsonWrite::text(accountId);
    body["limit"] = 25;
    HttpRequest request = smAccountPost("/instagram/media", std::move(body));
    auto call = smAccountFetch("getInstagramPosts", std::move(request), [](const Json& reply) {
        return smAccountRecords<InstagramPost>(smAccountNestedList(reply));
    });
    co_return co_await std::move(call);
}

QCoro::Task<QList<FacebookPost>> SMAccountService::getFacebookPosts(QString pageId)
{
    HttpRequest request =
        smAccountGet("/facebook/get-user-posts", {{QStringLiteral("userId"), actingUserId()},
                                                  {QStringLiteral("pageId"), pageId},
                                                  {QStringLiteral("limit"), QStringLiteral("25")}});
    auto call = smAccountFetch("getFacebookPosts", std::move(request), [](const Json& reply) {
        const Json* list = JsonRead::find(reply, "data");
        if (!list) {
            list = JsonRead::find(reply, "posts");
        }
        return smAccountRecords<FacebookPost>(list);
    });
    co_return co_await std::move(call);
}

QCoro::Task<InstagramProfile> SMAccountService::getInstagramProfile(QString accountId)
{
    Json body = Json::object();
    body["handles"] = Json::array({accountId.toStdString()});
    body["userId"] = JsonWrite::text(actingUserId());
    body["accountId"] = JsonWrite::text(accountId);
    HttpRequest request = smAccountPost("/instagram/profiles", std::move(body));
    auto call = smAccountFetch("getInstagramProfile", std::move(request), [](const Json& reply) {
        const Json* data = JsonRead::find(reply, "data");
        if (data && data->is_array() && !data->empty()) {
            data = &data->front();
        }
        return InstagramProfile::fromJson(data && data->is_object() ? *data : Json::object());
    });
    co_return co_await std::move(call);
}

QCoro::Task<FacebookProfile> SMAccountService::getFacebookProfile(QString pageId)
{
    const QString userId = actingUserId();
    HttpRequest request =
        smAccountGet("/facebook/get-user-profile",
                     {{QStringLiteral("userId"), userId}, {QStringLiteral("pageId"), pageId}});
    return RestCall::reply(
        kSMAccountService.line(QStringLiteral("getFacebookProfile error (userId=") + userId +
                               QStringLiteral(", pageId=") + pageId + QStringLiteral("): ")),
        std::move(request), [](const HttpResponse& response) {
            const Json reply = smAccountBody(response);
            const Json* data = JsonRead::find(reply, "data");
            if (!data) {
                data = &reply;
            }
            return FacebookProfile::fromJson(data->is_object() ? *data : Json::object());
        });
}

QCoro::Task<QList<JsonObject>> SMAccountService::getPublicInstagramPosts(QString handle)
{
    Json body = Json::object();
    body["handle"] = JsonWrite::text(handle);
    HttpRequest request = smAccountPost("/instagram/public-posts", std::move(body));
    auto call = smAccountFetch("getPublicInstagramPosts", std::move(request), smAccountPublicPosts);
    co_return co_await std::move(call);
}

QCoro::Task<QList<JsonObject>> SMAccountService::getPublicFacebookPosts(QString pageUrl)
{
    HttpRequest request =
        smAccountGet("/facebook/get-user-posts", {{QStringLiteral("url"), pageUrl}});
    auto call = smAccountFetch("getPublicFacebookPosts", std::move(request), smAccountPublicPosts);
    co_return co_await std::move(call);
}

QCoro::Task<JsonObject> SMAccountService::getLinkedInPostInsights(QString providerId,
                                                                  QString postUrn)
{
    Json body = Json::object();
    body["userId"] = JsonWrite::text(actingUserId());
    body["postUrn"] = JsonWrite::text(postUrn);
    body["providerId"] = JsonWrite::text(providerId);
    HttpRequest request = smAccountPost("/linkedin/post-analytics", std::move(body));
    auto call = smAccountFetch("getLinkedInPostInsights", std::move(request), smAccountInsights);
    co_return co_await std::move(call);
}

QCoro::Task<JsonObject> SMAccountService::getInstagramPostInsights(QString igUserId,
                                                                   QString mediaId)
{
    Json body = Json::object();
    body["userId"] = JsonWrite::text(actingUserId());
    body["igUserId"] = JsonWrite::text(igUserId);
    body["mediaId"] = JsonWrite::text(mediaId);
    HttpRequest request = smAccountPost("/instagram/get-post-insights", std::move(body));
    auto call = smAccountFetch("getInstagramPostInsights", std::move(request), smAccountInsights);
    co_return co_await std::move(call);
}

QCoro::Task<JsonObject>
SMAccountService::getFacebookPostInsights(QString pageId, QString postId,
                                          std::optional<QString> contentType)
{
    QList<std::pair<QString, QString>> query = {{QStringLiteral("userId"), actingUserId()},
                                                {QStringLiteral("pageId"), pageId},
                                                {QStringLiteral("postId"), postId}};
    if (contentType) {
        query.append({QStringLiteral("contentType"), *contentType});
    }
    HttpRequest request = smAccountGet("/facebook/get-post-insights", std::move(query));
    auto call = smAccountFetch("getFacebookPostInsights", std::move(request), smAccountInsights);
    co_return co_await std::move(call);
}

QCoro::Task<void> SMAccountService::hideInstagramComment(QString igUserId, QString commentId,
                                                         bool hidden)
{
    Json body = smAccountModerationBody("igUserId", igUserId, commentId);
    body["hidden"] = hidden;
    co_await smAccountModerate("hideInstagramComment", "/instagram/hide-comment", std::move(body));
}

QCoro::Task<void> SMAccountService::hideFacebookComment(QString pageId, QString commentId,
                                                        bool hidden)
{
    Json body = smAccountModerationBody("pageId", pageId, commentId);
    body["hidden"] = hidden;
    co_await smAccountModerate("hideFacebookComment", "/facebook/hide-comment", std::move(body));
}

QCoro::Task<void> SMAccountService::deleteInstagramComment(QString igUserId, QString commentId)
{
    Json body = smAccountModerationBody("igUserId", igUserId, commentId);
    co_await smAccountModerate("deleteInstagramComment", "/instagram/delete-comment",
                               std::move(body));
}

QCoro::Task<void> SMAccountService::deleteFacebookComment(QString pageId, QString commentId)
{
    Json body = smAccountModerationBody("pageId", pageId, commentId);
    co_await smAccountModerate("deleteFacebookComment", "/facebook/delete-comment",
                               std::move(body));
}

QCoro::Task<void> SMAccountService::replyToInstagramComment(QString igUserId, QString commentId,
                                                            QString message)
{
    Json body = smAccountModerationBody("igUserId", igUserId, commentId);
    body["message"] = JsonWrite::text(message);
    co_await smAccountModerate("replyToInstagramComment", "/instagram/reply-to-comment",
                               std::move(body));
}

QCoro::Task<void> SMAccountService::replyToFacebookComment(QString pageId, QString commentId,
                                                           QString message)
{
    Json body = smAccountModerationBody("pageId", pageId, commentId);
    body["message"] = JsonWrite::text(message);
    co_await smAccountModerate("replyToFacebookComment", "/facebook/reply-to-comment",
                               std::move(body));
}
