#include "services/social_messaging_service.h"

#include "services/dio_client.h"
#include "services/repository_conventions.h"

#include <nlohmann/json.hpp>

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
