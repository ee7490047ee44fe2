#include "services/rest/knowledge/memory_review_api.h"

#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/repository_conventions.h"

#include <nlohmann/json.hpp>

namespace {

QString actionPath(const QString& id, const char* action)
{
    return QStringLiteral("/pending-actions/") + RepositoryConventions::pathSegment(id) + u'/' +
           QLatin1String(action);
}

} // namespace

const MemoryReviewApi& MemoryReviewApi::instance()
{
    static const MemoryReviewApi kInstance;
    return kInstance;
}

QCoro::Task<void> MemoryReviewApi::approve(QString pendingActionId,
                                           std::optional<QString> editedText) const
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    const QString trimmed = editedText.value_or(QString()).trimmed();
    if (!trimmed.isEmpty()) {
        body["editedPayload"] = {
            {"captures", nlohmann::ordered_json::array({{{"content", trimmed.toStdString()}}})}};
    }
    (void)co_await DioClient::instance().request(
        HttpRequest::post(actionPath(pendingActionId, "approve"), std::move(body)));
}

QCoro::Task<void> MemoryReviewApi::reject(QString pendingActionId) const
{
    (void)co_await DioClient::instance().request(
        HttpRequest::post(actionPath(pendingActionId, "reject")));
}
