#include "services/conversation_artifact_service.h"

#include "services/dio_client.h"
#include "services/repository_conventions.h"
#include "utils/console.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace {

using Json = nlohmann::ordered_json;

const Json* artifactList(const Json& body)
{
    if (const Json* list = JsonRead::find(body, "artifacts"); list && list->is_array()) {
        return list;
    }
    if (const Json* data = JsonRead::lenientObject(body, "data")) {
        if (const Json* list = JsonRead::find(*data, "artifacts"); list && list->is_array()) {
            return list;
        }
    }
    return nullptr;
}

} // namespace

QCoro::Task<QList<BoundArtifact>> ConversationArtifactService::list(QString conversationId)
{
    try {
        const QString path = QStringLiteral("/conversations/") +
                             RepositoryConventions::pathSegment(conversationId) +
                             QStringLiteral("/artifacts");
        const HttpResponse response = co_await DioClient::instance().request(HttpRequest::get(path));
        QList<BoundArtifact> artifacts;
        if (const Json* list = artifactList(response.data())) {
            for (const Json& element : *list) {
                if (element.is_object()) {
                    artifacts.append(BoundArtifact::fromJson(element));
                }
            }
        }
        co_return artifacts;
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[ConversationArtifactService] list(") + conversationId +
                   QStringLiteral(") failed: ") + RepositoryConventions::errorText(error));
    }
    co_return QList<BoundArtifact>();
}
