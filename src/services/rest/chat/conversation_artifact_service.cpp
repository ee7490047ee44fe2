#include "services/rest/chat/conversation_artifact_service.h"

#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

constexpr RestCall::Origin kConversationArtifactService{lcArtifacts, "ConversationArtifactService"};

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
    const RestCall::FailureLine failure =
        kConversationArtifactService
            .line(QStringLiteral("list(") + conversationId + QStringLiteral(") failed: "),
                  RestCall::namedText)
            .atDebugLevel();
    return RestCall::orElse(RestCall::json(
                                failure,
                                [conversationId] {
                                    return HttpRequest::get(
                                        QStringLiteral("/conversations/") +
                                        RepositoryConventions::pathSegment(conversationId) +
                                        QStringLiteral("/artifacts"));
                                },
                                [](const Json& body) {
                                    QList<BoundArtifact> artifacts;
                                    if (const Json* list = artifactList(body)) {
                                        for (const Json& element : *list) {
                                            if (element.is_object()) {
                                                artifacts.append(BoundArtifact::fromJson(element));
                                            }
                                        }
                                    }
                                    return artifacts;
                                }),
                            QList<BoundArtifact>());
}
