#include "services/rest/messaging/whatsapp_messaging_service.h"

#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

constexpr RestCall::Origin kWhatsAppMessaging{lcContent, "WhatsAppMessagingService"};
const QString kBase = QStringLiteral("/whatsapp/messaging");

QString threadPath(const QString& contactPhone, const char* leaf)
{
    return kBase + QStringLiteral("/conversations/") +
           RepositoryConventions::pathSegment(contactPhone) + u'/' + QLatin1String(leaf);
}

// The object a list reply is read from: the body's "data" when it is an object, else the body
// (whose own "data" then holds the list, or nothing). Null when there is no object to read.
// A body that is a list is a failure.
const Json* listPayload(const Json& body)
{
    if (body.is_array()) {
        throw JsonReadError(JsonReadError::Kind::Type, QString(),
                            QStringLiteral("expected an object, found a list"));
    }
    if (!body.is_object()) {
        return nullptr;
    }
    if (const Json* data = JsonRead::find(body, "data"); data && !data->is_array()) {
        return data->is_object() ? data : nullptr;
    }
    return &body;
}

HttpRequest listRequest(QString path, const char* limit)
{
    HttpRequest request = HttpRequest::get(std::move(path));
    request.query = {{QStringLiteral("limit"), QLatin1String(limit)}};
    return request;
}

} // namespace

QCoro::Task<void> WhatsAppMessagingService::sendReply(QString contactPhone, QString message,
                                                      std::optional<QString> platformAccountId)
{
    Json body = Json::object();
    body["message"] = message.toStdString();
    if (platformAccountId) {
        body["platformAccountId"] = platformAccountId->toStdString();
    }
    return RestCall::send(kWhatsAppMessaging.repository(QStringLiteral("sendReply error")),
                          [contactPhone, body = std::move(body)] {
                              return HttpRequest::post(threadPath(contactPhone, "reply"), body);
                          });
}

QCoro::Task<SocialMessagesResponse> WhatsAppMessagingService::getMessages(QString contactPhone)
{
    return RestCall::json(
        kWhatsAppMessaging.repository(QStringLiteral("getMessages error")),
        [contactPhone] { return listRequest(threadPath(contactPhone, "messages"), "50"); },
        [](const Json& body) {
            const Json* payload = listPayload(body);
            return payload ? SocialMessagesResponse::fromJson(*payload) : SocialMessagesResponse{};
        });
}

QCoro::Task<SocialConversationsResponse> WhatsAppMessagingService::getConversations()
{
    return RestCall::json(
        kWhatsAppMessaging.repository(QStringLiteral("getConversations error")),
        listRequest(kBase + QStringLiteral("/conversations"), "25"), [](const Json& body) {
            const Json* payload = listPayload(body);
            return payload ? SocialConversationsResponse::fromJson(*payload, QStringLiteral("self"),
                                                                   QStringLiteral("whatsapp"))
                           : SocialConversationsResponse{};
        });
}
