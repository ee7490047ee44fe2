#include "services/rest/messaging/social_messaging_service.h"

#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

using SocialMessagingQuery = QList<std::pair<QString, QString>>;

constexpr RestCall::Origin kSocialMessaging{lcContent, "SocialMessagingService"};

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
                            QStringLiteral("expected an object, found ") +
                                JsonRead::typeName(body));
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
    HttpRequest request = HttpRequest::get(QStringLiteral("/social-messaging/conversations"));
    request.query = socialMessagingQuery(platform, pageId, igAccountId);
    return RestCall::json(
        kSocialMessaging.repository(QStringLiteral("getConversations error")), std::move(request),
        [igAccountId, pageId, platform](const nlohmann::ordered_json& body) {
            const auto payload = socialMessagingPayload(body);
            if (!payload) {
                return SocialConversationsResponse{};
            }
            return SocialConversationsResponse::fromJson(*payload, pageId, platform, igAccountId);
        });
}

QCoro::Task<SocialMessagesResponse>
SocialMessagingService::getMessages(QString conversationId, std::optional<QString> igAccountId,
                                    QString pageId, QString platform)
{
    return RestCall::json(
        kSocialMessaging.repository(QStringLiteral("getMessages error")),
        [conversationId, igAccountId, pageId, platform] {
            HttpRequest request = HttpRequest::get(
                QStringLiteral("/social-messaging/conversations/") +
                RepositoryConventions::pathSegment(conversationId) + QStringLiteral("/messages"));
            request.query = socialMessagingQuery(platform, pageId, igAccountId);
            return request;
        },
        [](const nlohmann::ordered_json& body) {
            const auto payload = socialMessagingPayload(body);
            if (!payload) {
                return SocialMessagesResponse{};
            }
            return SocialMessagesResponse::fromJson(*payload);
        });
}

QCoro::Task<void> SocialMessagingService::sendReply(QString conversationId, QString message,
                                                    QString pageId, QString platform,
                                                    QString recipientId,
                                                    std::optional<QString> igAccountId)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["platform"] = platform.toStdString();
    body["pageId"] = pageId.toStdString();
    if (igAccountId) {
        body["igAccountId"] = igAccountId->toStdString();
    }
    body["recipientId"] = recipientId.toStdString();
    body["message"] = message.toStdString();
    return RestCall::send(kSocialMessaging.repository(QStringLiteral("sendReply error")),
                          [conversationId, body = std::move(body)] {
                              return HttpRequest::post(
                                  QStringLiteral("/social-messaging/conversations/") +
                                      RepositoryConventions::pathSegment(conversationId) +
                                      QStringLiteral("/reply"),
                                  body);
                          });
}
