#include "services/rest/chat/chat_service.h"

#include "config/env_config.h"
#include "models/chat_resume_event.h"
#include "models/session_context.h"
#include "services/app_wide/new_conversation_notifier.h"
#include "services/app_wide/service_locator.h"
#include "services/net/dio_client.h"
#include "services/net/logged_call.h"
#include "services/net/repository_conventions.h"
#include "services/rest/auth/auth_service.h"
#include "services/stores/preferences_store.h"
#include "services/stores/secure_store.h"
#include "services/stores/session_keys.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/http_access.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"
#include "utils/log_redaction.h"
#include "utils/reply_finished.h"
#include "utils/settled.h"

#include <QPointer>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <exception>
#include <memory>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

constexpr std::chrono::milliseconds kChatTransportStopTimeout{3000};
// Enough of a refused request's body to tell what went wrong without writing all of it out.
constexpr int kChatTransportLoggedBodyChars = 200;

const QString kChatTransportCommitFailed =
    QStringLiteral("I couldn't finish setting up this plan. Please try again.");
const QString kChatTransportCommitTimedOut = QStringLiteral(
    "I couldn't finish setting up this plan: the service took too long to answer. Please try "
    "again.");

QString chatTransportDescribe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return AsyncErrors::describe(error);
    }
}

// Scheme, host and path: a query may carry a signature or a token.
QString chatTransportLoggableUrl(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

QString chatTransportBoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

HttpOutgoing chatTransportRequest(const QUrl& url, const ChatService::Headers& headers)
{
    HttpOutgoing request{.url = url};
    for (const auto& [name, value] : headers) {
        request.headers.append({name, value});
    }
    return request;
}

bool chatTransportLeadsMembership(const SessionContext& context, const QString& leaderId)
{
    for (const auto& membership : context.teamMembershipsOrEmpty()) {
        if (membership.leaderId() == leaderId) {
            return true;
        }
    }
    return false;
}

bool chatTransportIsUploaded(const Attachment& attachment)
{
    return attachment.uploadStatus() == UploadStatus::Success && attachment.url() &&
           !attachment.url()->isEmpty();
}

// The turn's body as the log may hold it: each key with the size of its value, never the
// history, the desktop text or a (possibly signed) attachment URL.
QString chatTransportBodySummary(const Json& body)
{
    QStringList parts;
    for (const auto& [key, value] : body.items()) {
        QString part = QString::fromStdString(key);
        if (value.is_array() || value.is_object()) {
            part += u'(' + QString::number(value.size()) + u')';
        } else if (value.is_string()) {
            part += u'(' + QString::number(value.get_ref<const std::string&>().size()) +
                    QStringLiteral(" bytes)");
        } else if (value.is_null()) {
            part += QStringLiteral("(null)");
        }
        parts.append(part);
    }
    return QStringLiteral("{") + parts.join(QStringLiteral(", ")) + u'}';
}

// Requests that may outlive their chat (the stop of a run) use this process-wide client.
HttpAccess& chatTransportBackgroundNetwork()
{
    static LazyHttpAccess network(nullptr, QNetworkRequest::SameOriginRedirectPolicy);
    return network.get();
}

struct ReplyDeleter {
    void operator()(HttpReply* reply) const { reply->deleteLater(); }
};
using OwnedReply = std::unique_ptr<HttpReply, ReplyDeleter>;

} // namespace

ChatService::ChatService(QObject* parent)
    : QObject(parent)
    // The token and delegation headers go with every request: a redirect to another origin must
    // not carry them (nor re-send the body).
    , m_network(this, QNetworkRequest::SameOriginRedirectPolicy)
{
}

ChatService::~ChatService() = default;

NewConversationNotifier& ChatService::newConversationNotifier()
{
    static auto* notifier = new NewConversationNotifier();
    return *notifier;
}

HttpAccess& ChatService::network()
{
    return m_network.get();
}

// ---- Addresses and headers ----

QUrl ChatService::aiUrl(const QString& path)
{
    return QUrl(DioClient::url(path, MicroserviceHost::ai));
}

QUrl ChatService::apiUrl(const QString& path)
{
    QString base = DioClient::baseUrlFor(MicroserviceHost::api);
    if (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return QUrl(base + DioClient::url(path));
}

QUrl ChatService::respondUrl()
{
    return aiUrl(QStringLiteral("/conversation/respond"));
}

std::optional<QString> ChatService::currentUserId()
{
    if (const auto& session = ServiceLocator::instance().authService().sessionContext()) {
        return session->userId();
    }
    return std::nullopt;
}

QCoro::Task<ChatService::Headers> ChatService::authHeaders()
{
    Headers headers;
    // A failed check still sends: the reply's own status tells the caller.
    auto checking = RestCall::orElse(
        RestCall::guarded(
            RestCall::FailureLine{&lcStream(), QStringLiteral("[ChatService] token check failed: ")}
                .atDebugLevel(),
            [] { return DioClient::instance().ensureValidToken(); }),
        false);
    (void)co_await std::move(checking);
    std::optional<QString> token;
    try {
        token = co_await SecureStore::instance().read(SessionKeys::accessToken);
    } catch (...) {
        debugPrint(lcStream(), QStringLiteral("[ChatService] secure store read failed for ") +
                                   SessionKeys::accessToken);
    }
    if (token && !token->isEmpty()) {
        headers.emplaceBack("Authorization", "Bearer " + token->toUtf8());
    }
    const std::exception_ptr failure = failureOf([&] {
        const auto& context = ServiceLocator::instance().authService().sessionContext();
        if (context) {
            const auto leaderId = PreferencesStore::instance().getString(SessionKeys::lastLeaderId);
            if (leaderId && !leaderId->isEmpty() && *leaderId != context->userId()) {
                // A stored leader the session does not list (left the team, another account)
                // would let the request act for a workspace the user has no place in.
                if (chatTransportLeadsMembership(*context, *leaderId)) {
                    headers.emplaceBack("X-Morvesta-Effected-Id", leaderId->toUtf8());
                    headers.emplaceBack("X-Morvesta-Effector-Id", context->userId().toUtf8());
                } else {
                    debugPrint(lcStream(),
                               QStringLiteral("[ChatService] lastLeaderId is no leader of this "
                                              "session's teams — sending without delegation"));
                }
            }
        }
    });
    if (failure) {
        debugPrint(lcStream(),
                   QStringLiteral("[ChatService] ⚠️ Failed to add delegation headers: ") +
                       chatTransportDescribe(failure));
    }
    co_return headers;
}

QCoro::Task<ChatService::Headers>
ChatService::turnHeaders(std::function<std::optional<QString>()> conversationId)
{
    Headers headers = co_await authHeaders();
    headers.emplaceBack("Content-Type", "application/json");
    headers.emplaceBack("Accept", "text/event-stream");
    // Read after the await: a "meta" event of the previous turn may have named it meanwhile.
    if (conversationId) {
        if (const std::optional<QString> id = conversationId()) {
            headers.emplaceBack("x-conversation-id", id->toUtf8());
        }
    }
    co_return headers;
}

// ---- Bodies ----

QByteArray ChatService::turnBody(const ChatTurnRequest& turn)
{
    Json history = Json::array();
    for (const auto& message : turn.history) {
        history.push_back(Json{{"role", message.role().toStdString()},
                               {"content", message.content().toStdString()}});
    }
    history.push_back(Json{{"role", "user"}, {"content", turn.command.toStdString()}});

    Json body = Json::object();
    body["history"] = std::move(history);
    body["command"] = turn.command.toStdString();
    body["conversationId"] =
        turn.conversationId ? Json(turn.conversationId->toStdString()) : Json(nullptr);
    if (!turn.conversationId && turn.screenSnapshot) {
        body["screenSnapshot"] = turn.screenSnapshot->toJson();
        debugPrint(lcStream(), QStringLiteral("[SnapshotDebug] attached on first turn: source=") +
                                   turn.screenSnapshot->source() + QStringLiteral(", modules=") +
                                   QString::number(turn.screenSnapshot->modules().size()));
    } else if (!turn.screenSnapshot) {
        debugPrint(lcStream(), QStringLiteral("[SnapshotDebug] no snapshot given"));
    } else {
        debugPrint(lcStream(),
                   QStringLiteral("[SnapshotDebug] dropped: the conversation already has an id"));
    }
    QList<Attachment> uploaded;
    for (const auto& attachment : turn.attachments) {
        debugPrint(lcStream(),
                   QStringLiteral("[ChatService] attachment ") + attachment.fileName() +
                       QStringLiteral(" status=") + enumText(attachment.uploadStatus()) +
                       QStringLiteral(" url=") +
                       (attachment.url() ? chatTransportLoggableUrl(QUrl(*attachment.url()))
                                         : QStringLiteral("null")) +
                       QStringLiteral(" uploaded=") +
                       chatTransportBoolText(chatTransportIsUploaded(attachment)));
        if (chatTransportIsUploaded(attachment)) {
            uploaded.append(attachment);
        }
    }
    debugPrint(lcStream(), QStringLiteral("[ChatService] sending ") +
                               QString::number(uploaded.size()) +
                               QStringLiteral(" uploaded attachment(s)"));
    if (!uploaded.isEmpty()) {
        Json list = Json::array();
        for (const auto& attachment : uploaded) {
            list.push_back(attachment.toJson());
        }
        body["attachments"] = std::move(list);
    }
    if (turn.activeArtifactId) {
        body["activeArtifactId"] = turn.activeArtifactId->toStdString();
        if (turn.activeArtifactFingerprint) {
            body["fingerprint"] = turn.activeArtifactFingerprint->toStdString();
        }
    }
    if (turn.desktopContext) {
        if (auto context = turn.desktopContext()) {
            body["desktopContext"] = std::move(*context);
        }
    }
    debugPrint(lcStream(), QStringLiteral("[ChatService] POST ") +
                               chatTransportLoggableUrl(respondUrl()) + QStringLiteral(" body: ") +
                               chatTransportBodySummary(body));
    return QByteArray::fromStdString(body.dump());
}

QByteArray ChatService::answerBody(const QString& command, const QString& interruptId,
                                   const std::optional<QString>& conversationId,
                                   const ChatInterruptAnswer& answer)
{
    Json body = Json::object();
    body["history"] = Json::array();
    body["command"] = command.toStdString();
    body["conversationId"] = JsonWrite::text(conversationId);
    body["isInterruptResponse"] = true;
    body["interruptId"] = interruptId.toStdString();
    if (answer.resumeEvent) {
        Json event = answer.resumeEvent->toJson();
        if (answer.resumeAddress && !answer.resumeAddress->isEmpty()) {
            event["resumeAddress"] = answer.resumeAddress->toStdString();
        }
        if (answer.operatorNote && !answer.operatorNote->trimmed().isEmpty()) {
            event["operatorNote"] = answer.operatorNote->trimmed().toStdString();
        }
        body["resumeEvent"] = std::move(event);
    }
    return QByteArray::fromStdString(body.dump());
}

// ---- The reply stream ----

ChatReplyStream* ChatService::postReply(const Headers& headers, QByteArray body)
{
    return new ChatReplyStream(network(), chatTransportRequest(respondUrl(), headers),
                               std::move(body));
}

QString ChatService::refusalText(const QString& prefix, const ChatReplyStream::Refused& refused)
{
    return prefix + QString::number(refused.status) + QStringLiteral(", body: ") +
           redactSensitive(refused.body.left(kChatTransportLoggedBodyChars));
}

// ---- Run status, stop and commit ----

QCoro::Task<std::optional<bool>> ChatService::fetchRunStatus(QString conversationId)
{
    const QPointer<ChatService> self(this);
    try {
        const Headers headers = co_await authHeaders();
        if (!self) {
            co_return std::nullopt;
        }
        HttpOutgoing request =
            chatTransportRequest(aiUrl(QStringLiteral("/conversation/") +
                                       RepositoryConventions::pathSegment(conversationId) +
                                       QStringLiteral("/run-status")),
                                 headers);
        request.transferTimeout = std::chrono::milliseconds(kRunStatusTimeoutMs);
        OwnedReply reply(network().send(request));
        if (!reply->isFinished()) {
            co_await replyFinished(reply.get());
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            debugPrint(lcChat(), QStringLiteral("[ChatService] ") +
                                     QStringLiteral("run-status check failed: ") +
                                     reply->errorString());
            co_return std::nullopt;
        }
        if (status.toInt() != 200) {
            debugPrint(lcChat(), QStringLiteral("[ChatService] ") +
                                     QStringLiteral("run-status returned ") +
                                     QString::number(status.toInt()));
            co_return std::nullopt;
        }
        const std::optional<Json> body = JsonRead::parse(reply->readAll());
        if (!body || !body->is_object()) {
            co_return std::nullopt;
        }
        const Json* data = JsonRead::lenientObject(*body, "data");
        if (!data) {
            co_return std::nullopt;
        }
        const Json* active = JsonRead::find(*data, "active");
        if (!active || !active->is_boolean()) {
            co_return std::nullopt;
        }
        co_return active->get<bool>();
    } catch (const std::exception& error) {
        debugPrint(lcChat(), QStringLiteral("[ChatService] ") +
                                 QStringLiteral("run-status check failed: ") +
                                 QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

// Touches nothing of any service: the chat may be gone before the answer.
QCoro::Task<void> ChatService::postStopRun(QString conversationId)
{
    const RestCall::FailureLine failed{
        &lcStream(),
        QStringLiteral("[ChatService] /conversation/stop failed (non-fatal — the server run may "
                       "keep going until it completes on its own): ")};
    return RestCall::orNothing(
        RestCall::guarded(failed.atDebugLevel(), [conversationId]() -> QCoro::Task<void> {
            Headers headers = co_await authHeaders();
            headers.emplaceBack("Content-Type", "application/json");
            HttpOutgoing request =
                chatTransportRequest(aiUrl(QStringLiteral("/conversation/stop")), headers);
            request.transferTimeout = kChatTransportStopTimeout;
            const Json body{{"conversationId", conversationId.toStdString()}};
            request.method = QByteArrayLiteral("POST");
            request.body = QByteArray::fromStdString(body.dump());
            HttpReply* reply = chatTransportBackgroundNetwork().send(request);
            if (!reply->isFinished()) {
                co_await replyFinished(reply);
            }
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QString text = QString::fromUtf8(reply->readAll());
            const QString error = reply->errorString();
            const bool answered =
                reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
            reply->deleteLater();
            if (!answered) {
                throw std::runtime_error(error.toStdString());
            }
            if (status != 200) {
                debugPrint(lcStream(),
                           QStringLiteral("[ChatService] /conversation/stop returned ") +
                               QString::number(status) + QStringLiteral(": ") + text);
            }
        }));
}

QString ChatService::commitFailedText()
{
    return kChatTransportCommitFailed;
}

QCoro::Task<ChatService::CommitOutcome>
ChatService::commitSetupSession(QString conversationId, std::optional<QString> name,
                                std::optional<QString> narrative, std::chrono::milliseconds timeout)
{
    const QPointer<ChatService> self(this);
    try {
        const Headers headers = co_await authHeaders();
        if (!self) {
            co_return CommitOutcome{};
        }
        HttpOutgoing request = chatTransportRequest(
            apiUrl(QStringLiteral("/setup/sessions/") +
                   RepositoryConventions::pathSegment(conversationId) + QStringLiteral("/commit")),
            headers);
        request.headers.append(
            {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
        request.transferTimeout = timeout;
        Json body = Json::object();
        if (name && !name->trimmed().isEmpty()) {
            body["name"] = name->trimmed().toStdString();
        }
        if (narrative && !narrative->trimmed().isEmpty()) {
            body["narrative"] = narrative->trimmed().toStdString();
        }
        request.method = QByteArrayLiteral("POST");
        request.body = QByteArray::fromStdString(body.dump());
        OwnedReply reply(network().send(request));
        if (!reply->isFinished()) {
            co_await replyFinished(reply.get());
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            // The transfer time-out aborts the request; nothing else cancels it.
            const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError ||
                                  reply->error() == QNetworkReply::TimeoutError;
            debugPrint(lcChat(), QStringLiteral("[ChatService] ") +
                                     QStringLiteral("commit error: ") + reply->errorString());
            co_return CommitOutcome{false, timedOut ? kChatTransportCommitTimedOut
                                                    : kChatTransportCommitFailed};
        }
        if (status.toInt() != 200) {
            const QByteArray bytes = reply->readAll();
            QString message = kChatTransportCommitFailed;
            if (const std::optional<Json> parsed = JsonRead::parse(bytes);
                parsed && parsed->is_object()) {
                if (const std::optional<QString> text = JsonRead::lenientText(*parsed, "message");
                    text && !text->trimmed().isEmpty()) {
                    message = *text;
                }
            }
            debugPrint(
                lcChat(),
                QStringLiteral("[ChatService] ") + QStringLiteral("commit failed: ") +
                    QString::number(status.toInt()) + u' ' +
                    redactSensitive(QString::fromUtf8(bytes).left(kChatTransportLoggedBodyChars)));
            co_return CommitOutcome{false, message};
        }
        co_return CommitOutcome{true, {}};
    } catch (const std::exception& error) {
        debugPrint(lcChat(), QStringLiteral("[ChatService] ") + QStringLiteral("commit error: ") +
                                 QString::fromUtf8(error.what()));
    }
    co_return CommitOutcome{false, kChatTransportCommitFailed};
}
