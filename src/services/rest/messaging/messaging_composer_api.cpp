#include "services/rest/messaging/messaging_composer_api.h"

#include "services/net/rest_call.h"
#include "services/rest/messaging/cold_start_no_seed_error.h"
#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/repository_conventions.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

void putTrimmedUnlessBlank(Json& body, const char* key, const std::optional<QString>& text)
{
    if (text && !text->trimmed().isEmpty()) {
        body[key] = text->trimmed().toStdString();
    }
}

PendingActionSnapshot snapshotOf(const Json& reply)
{
    if (!reply.is_object()) {
        throw JsonReadError(JsonReadError::Kind::Format, QString(),
                            QStringLiteral("Composer endpoint returned non-object body"));
    }
    if (JsonRead::lenientText(reply, "status") == QStringLiteral("success")) {
        if (const Json* data = JsonRead::lenientObject(reply, "data")) {
            return PendingActionSnapshot::fromJson(*data);
        }
    }
    throw JsonReadError(JsonReadError::Kind::Format, QString(),
                        QStringLiteral("Composer endpoint returned an unexpected body shape: ") +
                            JsonRead::boundedTextForm(reply).value_or(QStringLiteral("{…}")));
}

// The cold-start refusal as its own error; nothing for every other failure.
std::optional<ColdStartNoSeedError> coldStartOf(const DioException& error)
{
    if (!error.response() || !error.response()->data().is_object()) {
        return std::nullopt;
    }
    const Json& body = error.response()->data();
    if (JsonRead::lenientText(body, "code") != QStringLiteral("cold_start_no_seed")) {
        return std::nullopt;
    }
    std::optional<QString> message = JsonRead::lenientText(body, "message");
    consolePrint(lcContent(), QStringLiteral("[MessagingComposerApi] cold_start_no_seed: ") +
                                  message.value_or(QStringLiteral("null")));
    if (message && message->isEmpty()) {
        message.reset();
    }
    return ColdStartNoSeedError(std::move(message));
}

QCoro::Task<PendingActionSnapshot> requestDraft(HttpRequest request)
{
    auto sending =
        RestCall::mapped(DioClient::instance(), std::move(request), [](const DioException& error) {
            if (std::optional<ColdStartNoSeedError> coldStart = coldStartOf(error)) {
                throw *coldStart;
            }
        });
    const HttpResponse response = co_await std::move(sending);
    PendingActionSnapshot snapshot = snapshotOf(response.data());
    co_return snapshot;
}

} // namespace

const MessagingComposerApi& MessagingComposerApi::instance()
{
    static const MessagingComposerApi kInstance;
    return kInstance;
}

QCoro::Task<PendingActionSnapshot>
MessagingComposerApi::draftForThread(QString threadId, QString platform, QString platformAccountId,
                                     std::optional<QString> guidance) const
{
    Json body = Json::object();
    body["platform"] = platform.toStdString();
    putTrimmedUnlessBlank(body, "guidance", guidance);
    putTrimmedUnlessBlank(body, "platformAccountId", platformAccountId);
    const QString path = QStringLiteral("/pending-actions/threads/") +
                         RepositoryConventions::pathSegment(threadId) + QStringLiteral("/draft");
    co_return co_await requestDraft(HttpRequest::post(path, std::move(body)));
}

QCoro::Task<PendingActionSnapshot>
MessagingComposerApi::regenerateDraft(QString pendingActionId,
                                      std::optional<QString> guidance) const
{
    Json body = Json::object();
    putTrimmedUnlessBlank(body, "guidance", guidance);
    const QString path = QStringLiteral("/pending-actions/") +
                         RepositoryConventions::pathSegment(pendingActionId) +
                         QStringLiteral("/regenerate-draft");
    co_return co_await requestDraft(HttpRequest::post(path, std::move(body)));
}
