#include "services/social_messaging_service.h"

#include "services/dio_client.h"
#include "services/repository_conventions.h"

#include "services/http_response.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

using SocialMessagingQuery = QList<std::pair<QString, QString>>;

SocialMessagingQuery socialMessagingQuery(const QString& platform, const QString& pageId,
                                          const std::optional<QString>& igAccountId)
{
    SocialMessagingQuery query = {{QStringLiteral("platform"), platform},
                                  {QStringLiteral("pageId"), pageId}};
    if (igAccountId) {
        query.append({QStringLiteral("igAccountId"), *igAccountId});
    }
    query.append({QStringLiteral("limit"), QStringLiteral("25")});
    return query;
}

// The payload of a read: none for an empty body, "data" when present and not null, else the
// body; a body that is no object cannot be read.
std::optional<nlohmann::ordered_json> socialMessagingPayload(const nlohmann::ordered_json& body)
{
    if (body.is_null()) {
        return std::nullopt;
    }
    if (!body.is_object()) {
        throw JsonReadError(JsonReadError::Kind::Type, QString(),
                            QStringLiteral("expected an object, found ") + JsonRead::typeName(body));
    }
    const nlohmann::ordered_json* data = JsonRead::find(body, "data");
    const nlohmann::ordered_json& payload = data ? *data : body;
    if (!payload.is_object()) {
        return std::nullopt;
    }
    return payload;
}

} // namespace

QCoro::Task<SocialConversationsResponse>
SocialMessagingService::getConversations(std::optional<QString> igAccountId, QString pageId,
                                         QString platform)
{
    try {
        HttpRequest request = HttpRequest::get(QStringLiteral("/social-messaging/conversations"));
        request.query = socialMessagingQuery(platform, pageId, igAccountId);
        const HttpResponse response = co_await DioClient::instance().request(request);
        const auto payload = socialMessagingPayload(response.data());
        if (!payload) {
            co_return SocialConversationsResponse{};
        }
        co_return SocialConversationsResponse::fromJson(*payload, pageId, platform, igAccountId);
    } catch (const std::exception& error) {
        RepositoryConventions::logFailure(QStringLiteral("SocialMessagingService"),
                                          QStringLiteral("getConversations error"), error);
        throw;
    }
}

QCoro::Task<SocialMessagesResponse>
SocialMessagingService::getMessages(QString conversationId, std::optional<QString> igAccountId,
                                    QString pageId, QString platform)
{
    try {
        HttpRequest request = HttpRequest::get(QStringLiteral("/social-messaging/conversations/") +
                                               RepositoryConventions::pathSegment(conversationId) +
                                               QStringLiteral("/messages"));
        request.query = socialMessagingQuery(platform, pageId, igAccountId);
        const HttpResponse response = co_await DioClient::instance().request(request);
        const auto payload = socialMessagingPayload(response.data());
        if (!payload) {
            co_return SocialMessagesResponse{};
        }
        co_return SocialMessagesResponse::fromJson(*payload);
    } catch (const std::exception& error) {
        RepositoryConventions::logFailure(QStringLiteral("SocialMessagingService"),
                                          QStringLiteral("getMessages error"), error);
        throw;
    }
}

QCoro::Task<void> SocialMessagingService::sendReply(QString conversationId, QString message,
                                                    QString pageId, QString platform,
                                                    QString recipientId,
                                                    std::optional<QString> igAccountId)
{
    try {
        nlohmann::ordered_json body = nlohmann::ordered_json::object();
        body["platform"] = platform.toStdString();
        body["pageId"] = pageId.toStdString();
        if (igAccountId) {
            body["igAccountId"] = igAccountId->toStdString();
        }
        body["recipientId"] = recipientId.toStdString();
        body["message"] = message.toStdString();
        const QString path = QStringLiteral("/social-messaging/conversations/") +
                             RepositoryConventions::pathSegment(conversationId) +
                             QStringLiteral("/reply");
        HttpRequest request = HttpRequest::post(path, std::move(body));
        co_await RepositoryConventions::sendIgnoringBody(DioClient::instance(), std::move(request));
    } catch (const std::exception& error) {
        RepositoryConventions::logFailure(QStringLiteral("SocialMessagingService"),
                                          QStringLiteral("sendReply error"), error);
        throw;
    }
}
