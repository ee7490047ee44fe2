#include "services/rest/pending_actions/decision_draft_action_api.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/repository_conventions.h"
#include "services/net/rest_call.h"
#include "services/rest/pending_actions/decision_approve_error.h"
#include "services/rest/pending_actions/decision_compose_error.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

const QString kApproveDefault = QStringLiteral("Could not send — please try again.");
const QString kHoldDefault = QStringLiteral("Could not put this off. Please try again.");
const QString kReopenDefault = QStringLiteral("Could not bring this back. Please try again.");

QString actionPath(const QString& id, const char* action)
{
    return QStringLiteral("/pending-actions/") + RepositoryConventions::pathSegment(id) + u'/' +
           QLatin1String(action);
}

const Json& draftActionErrorBody(const DioException& error)
{
    static const Json kNone;
    return error.response() ? error.response()->data() : kNone;
}

std::optional<QString> nonEmptyText(const Json& body, const char* key)
{
    std::optional<QString> text = JsonRead::lenientText(body, key);
    if (text && text->isEmpty()) {
        return std::nullopt;
    }
    return text;
}

DecisionComposeError composeRefusal(const DioException& error)
{
    const Json& body = draftActionErrorBody(error);
    if (body.is_object()) {
        if (std::optional<QString> word = nonEmptyText(body, "error")) {
            return DecisionComposeError(*word,
                                        JsonRead::lenientText(body, "reason").value_or(QString()),
                                        JsonRead::lenientText(body, "fallbackChannel"));
        }
    }
    return DecisionComposeError(
        QStringLiteral("network_error"),
        error.message().isEmpty() ? QStringLiteral("Could not reach the server") : error.message());
}

DecisionApproveError actionRefusal(const DioException& error, const QString& fallback,
                                   bool readOperatorMessage)
{
    const Json& body = draftActionErrorBody(error);
    if (!body.is_object()) {
        return DecisionApproveError(fallback);
    }
    const QString message = nonEmptyText(body, "message").value_or(fallback);
    std::optional<QString> operatorMessage;
    if (readOperatorMessage) {
        if (std::optional<QString> text = JsonRead::lenientText(body, "operatorMessage");
            text && !text->trimmed().isEmpty()) {
            operatorMessage = text->trimmed();
        }
    }
    return DecisionApproveError(message, operatorMessage);
}

} // namespace

const DecisionDraftActionApi& DecisionDraftActionApi::instance()
{
    static const DecisionDraftActionApi kInstance;
    return kInstance;
}

QCoro::Task<JsonObject> DecisionDraftActionApi::compose(QString pendingActionId,
                                                        QString channel) const
{
    Json body = Json::object();
    body["channel"] = channel.toStdString();
    HttpRequest request =
        HttpRequest::post(actionPath(pendingActionId, "compose"), std::move(body));
    auto sending = RestCall::mapped(DioClient::instance(), std::move(request),
                                    [](const DioException& error) { throw composeRefusal(error); });
    const HttpResponse response = co_await std::move(sending);
    const Json& reply = response.data();
    if (reply.is_object() && JsonRead::lenientText(reply, "status") == QStringLiteral("success")) {
        if (const Json* data = JsonRead::lenientObject(reply, "data")) {
            if (const Json* payload = JsonRead::lenientObject(*data, "payload")) {
                JsonObject copy(*payload);
                co_return copy;
            }
        }
    }
    throw DecisionComposeError(
        QStringLiteral("unexpected_response"),
        QStringLiteral("Compose endpoint returned an unexpected body shape"));
}

QCoro::Task<void> DecisionDraftActionApi::approve(QString pendingActionId, QString chosenChannel,
                                                  std::optional<QString> draftText) const
{
    Json body = Json::object();
    body["chosenChannel"] = chosenChannel.toStdString();
    if (draftText && !draftText->trimmed().isEmpty()) {
        body["draftText"] = draftText->trimmed().toStdString();
    }
    HttpRequest request =
        HttpRequest::post(actionPath(pendingActionId, "approve"), std::move(body));
    auto sending = RestCall::mappedSend(
        DioClient::instance(), std::move(request),
        [](const DioException& error) { throw actionRefusal(error, kApproveDefault, true); });
    co_await std::move(sending);
}

QCoro::Task<void> DecisionDraftActionApi::hold(QString pendingActionId, Timestamp until) const
{
    Json body = Json::object();
    body["until"] = until.toUtc().toIso8601().toStdString();
    HttpRequest request = HttpRequest::post(actionPath(pendingActionId, "hold"), std::move(body));
    auto sending = RestCall::mappedSend(
        DioClient::instance(), std::move(request),
        [](const DioException& error) { throw actionRefusal(error, kHoldDefault, false); });
    co_await std::move(sending);
}

QCoro::Task<void> DecisionDraftActionApi::reopen(QString pendingActionId) const
{
    HttpRequest request = HttpRequest::post(actionPath(pendingActionId, "reopen"));
    auto sending = RestCall::mappedSend(
        DioClient::instance(), std::move(request),
        [](const DioException& error) { throw actionRefusal(error, kReopenDefault, false); });
    co_await std::move(sending);
}
