#include "services/whatsapp_messaging_service.h"

#include "services/dio_client.h"
#include "services/repository_conventions.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

const QString kWhatsAppTag = QStringLiteral("WhatsAppMessagingService");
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

QCoro::Task<HttpResponse> getList(QString path, const char* limit)
{
    HttpRequest request = HttpRequest::get(std::move(path));
    request.query = {{QStringLiteral("limit"), QLatin1String(limit)}};
    co_return co_await DioClient::instance().request(std::move(request));
}

} // namespace

QCoro::Task<void> WhatsAppMessagingService::sendReply(QString contactPhone, QString message,
                                                      std::optional<QString> platformAccountId)
{
    try {
        Json body = Json::object();
        body["message"] = message.toStdString();
        if (platformAccountId) {
            body["platformAccountId"] = platformAccountId->toStdString();
        }
        HttpRequest request = HttpRequest::post(threadPath(contactPhone, "reply"), std::move(body));
        co_await RepositoryConventions::sendIgnoringBody(DioClient::instance(), std::move(request));
    } catch (const std::exception& error) {
        RepositoryConventions::logFailure(kWhatsAppTag, QStringLiteral("sendReply error"), error);
        throw;
    }
}

QCoro::Task<SocialMessagesResponse> WhatsAppMessagingService::getMessages(QString contactPhone)
{
    try {
        const HttpResponse response = co_await getList(threadPath(contactPhone, "messages"), "50");
        const Json* payload = listPayload(response.data());
        SocialMessagesResponse messages =
            payload ? SocialMessagesResponse::fromJson(*payload) : SocialMessagesResponse{};
        co_return messages;
    } catch (const std::exception& error) {
        RepositoryConventions::logFailure(kWhatsAppTag, QStringLiteral("getMessages error"), error);
        throw;
    }
}

QCoro::Task<SocialConversationsResponse> WhatsAppMessagingService::getConversations()
{
    try {
        const HttpResponse response =
            co_await getList(kBase + QStringLiteral("/conversations"), "25");
        const Json* payload = listPayload(response.data());
        SocialConversationsResponse conversations =
            payload ? SocialConversationsResponse::fromJson(*payload, QStringLiteral("self"),
                                                            QStringLiteral("whatsapp"))
                    : SocialConversationsResponse{};
        co_return conversations;
    } catch (const std::exception& error) {
        RepositoryConventions::logFailure(kWhatsAppTag, QStringLiteral("getConversations error"),
                                          error);
        throw;
    }
}
