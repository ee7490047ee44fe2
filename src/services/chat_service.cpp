#include "services/chat_service.h"

#include "config/env_config.h"
#include "models/chat_entity_changed_sse_event.h"
#include "models/session_context.h"
#include "services/auth_service.h"
#include "services/chat_interrupt_responder.h"
#include "services/chat_reply_stream.h"
#include "services/chat_run_polling.h"
#include "services/conversation_not_found_exception.h"
#include "services/conversation_service.h"
#include "services/desktop_context/desktop_context_service.h"
#include "services/dio_client.h"
#include "services/entity_refresh_bus.h"
#include "services/new_conversation_notifier.h"
#include "services/preferences_store.h"
#include "services/secure_store.h"
#include "services/service_locator.h"
#include "services/session_keys.h"
#include "services/truncate_failed_exception.h"
#include "utils/async_errors.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"
#include "utils/log_redaction.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <QCoroNetworkReply>

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

constexpr std::chrono::milliseconds kReasoningNotifyWindow{80};
constexpr std::chrono::milliseconds kStopTimeout{3000};
// Enough of a refused request's body to tell what went wrong without writing all of it out.
constexpr int kChatServiceLoggedBodyChars = 200;

// What the user reads; the technical cause goes to the log only.
const QString kLoadFailed = QStringLiteral("I couldn't load this conversation. Please try again.");
const QString kSendFailed = QStringLiteral("I couldn't send your message. Please try again.");
const QString kAnswerFailed = QStringLiteral("I couldn't send your answer. Please try again.");
const QString kReplyBroken =
    QStringLiteral("I couldn't finish my reply: the connection broke off. Please try again.");
const QString kEditFailed = QStringLiteral("I couldn't edit this message. Please try again.");

const QString kTempUser = QStringLiteral("temp-user-");
const QString kTempAi = QStringLiteral("temp-ai-");

void chatServiceLog(const QString& text)
{
    debugPrint(lcStream(), text);
}

std::optional<QString> chatServiceTextAt(const Json& object, const char* key)
{
    const Json* value = JsonRead::find(object, key);
    if (value && value->is_string()) {
        return QString::fromStdString(value->get<std::string>());
    }
    return std::nullopt;
}

// A non-empty text, else nothing.
std::optional<QString> filledText(const Json& object, const char* key)
{
    auto text = chatServiceTextAt(object, key);
    if (text && text->isEmpty()) {
        return std::nullopt;
    }
    return text;
}

const Json& emptyObject()
{
    static const Json value = Json::object();
    return value;
}

const Json& objectAt(const Json& object, const char* key)
{
    const Json* value = JsonRead::lenientObject(object, key);
    return value ? *value : emptyObject();
}

std::optional<qint64> roundedAt(const Json& object, const char* key)
{
    const Json* value = JsonRead::find(object, key);
    if (!value || !value->is_number()) {
        return std::nullopt;
    }
    if (value->is_number_integer()) {
        return value->get<qint64>();
    }
    return static_cast<qint64>(std::llround(value->get<double>()));
}

Json metadataJson(const Message& message)
{
    return message.metadata() ? message.metadata()->json() : Json::object();
}

std::optional<QString> metadataText(const Message& message, const char* key)
{
    return message.metadata() ? chatServiceTextAt(message.metadata()->json(), key) : std::nullopt;
}

bool isUploaded(const Attachment& attachment)
{
    return attachment.uploadStatus() == UploadStatus::Success && attachment.url() &&
           !attachment.url()->isEmpty();
}

QString describeError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ConversationNotFoundException& e) {
        return e.text();
    } catch (const TruncateFailedException& e) {
        return e.text();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return AsyncErrors::describe(error);
    }
}

// Scheme, host and path: a query may carry a signature or a token.
QString loggableUrl(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

QString chatServiceBoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QNetworkRequest jsonRequest(const QUrl& url, const ChatService::Headers& headers)
{
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers) {
        request.setRawHeader(name, value);
    }
    return request;
}

bool leadsMembership(const SessionContext& context, const QString& leaderId)
{
    for (const auto& membership : context.teamMembershipsOrEmpty()) {
        if (membership.leaderId() == leaderId) {
            return true;
        }
    }
    return false;
}

// The turn's body as the log may hold it: each key with the size of its value, never the
// history, the desktop text or a (possibly signed) attachment URL.
QString bodySummary(const Json& body)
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

// Requests that may outlive their service (the stop of a run) use this process-wide client.
QNetworkAccessManager& backgroundNetwork()
{
    static auto* network = [] {
        auto* manager = new QNetworkAccessManager();
        manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
        return manager;
    }();
    return *network;
}

} // namespace

ChatService::ChatService(QObject* parent)
    : QObject(parent)
    , m_reasoningNotifyTimer(new QTimer(this))
    , m_network(new QNetworkAccessManager(this))
{
    // The token and delegation headers go with every stream request: a redirect to another
    // origin must not carry them (nor re-send the body).
    m_network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    m_reasoningNotifyTimer->setSingleShot(true);
    m_reasoningNotifyTimer->setInterval(kReasoningNotifyWindow);
    connect(m_reasoningNotifyTimer, &QTimer::timeout, this, [this] {
        if (m_reasoningNotifyPending) {
            m_reasoningNotifyPending = false;
            notifyListeners();
        }
    });
    m_polling = std::make_unique<ChatRunPolling>(*this);
    m_responder = std::make_unique<ChatInterruptResponder>(*this);
}

ChatService::~ChatService()
{
    dispose();
}

NewConversationNotifier& ChatService::newConversationNotifier()
{
    static auto* notifier = new NewConversationNotifier();
    return *notifier;
}

void ChatService::dispose()
{
    if (m_isDisposed) {
        return;
    }
    m_isDisposed = true;
    cancelReplyStream();
    stopResultPoll();
    stopRunStatusPoll();
    cancelReasoningNotifyThrottle();
    m_reasoning.clearSegments();
}

void ChatService::notifyListeners()
{
    if (!m_isDisposed) {
        Q_EMIT changed();
    }
}

// ---- State setters ----

void ChatService::setLoading(bool loading)
{
    storeAndNotify(m_isLoading, loading);
}

void ChatService::setSending(bool sending)
{
    storeAndNotify(m_isSending, sending);
}

void ChatService::setStreaming(bool streaming)
{
    storeAndNotify(m_isStreaming, streaming);
}

void ChatService::setWorkflowStatus(std::optional<QString> status)
{
    storeAndNotify(m_workflowStatus, std::move(status));
}

void ChatService::setPollingStatus(std::optional<QString> status)
{
    storeAndNotify(m_pollingStatus, std::move(status));
}

void ChatService::setError(std::optional<QString> error)
{
    storeAndNotify(m_error, std::move(error));
}

void ChatService::seedScreenSnapshot(std::optional<ScreenSnapshot> snapshot)
{
    storeAndNotify(m_screenSnapshot, std::move(snapshot));
}

void ChatService::setPendingResolution(const QString& interruptId, JsonObject resolution)
{
    m_pendingResolutions.insert(interruptId, std::move(resolution));
}

void ChatService::setTranscript(QList<Message> messages)
{
    m_messages = std::move(messages);
}

int ChatService::indexOf(const QString& id) const
{
    for (int i = 0; i < m_messages.size(); ++i) {
        if (m_messages.at(i).id() == id) {
            return i;
        }
    }
    return -1;
}

void ChatService::replaceAt(int index, Message message)
{
    m_messages.replace(index, std::move(message));
}

QString ChatService::makeTempId(const QString& prefix) const
{
    qint64 millis = Clock::nowMillis();
    while (indexOf(prefix + QString::number(millis)) >= 0) {
        ++millis;
    }
    return prefix + QString::number(millis);
}

// ---- Normalisation ----

bool ChatService::isBroadcastProgress(const Message& message)
{
    if (!message.metadata()) {
        return false;
    }
    const Json& metadata = message.metadata()->json();
    const Json* flag = JsonRead::find(metadata, "broadcastProgress");
    if (flag && flag->is_boolean() && flag->get<bool>()) {
        return true;
    }
    return chatServiceTextAt(metadata, "source") == QStringLiteral("broadcast_service");
}

bool ChatService::isSynthesisAck(const Message& message)
{
    if (metadataText(message, "type") == QStringLiteral("interrupt")) {
        return false;
    }
    return message.role() == QLatin1String("assistant") && !isBroadcastProgress(message) &&
           message.messageType() != QStringLiteral("interrupt");
}

QList<Message> ChatService::applyBroadcastOrdering(QList<Message> messages)
{
    if (messages.size() < 2) {
        return messages;
    }
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 0; i + 1 < messages.size(); ++i) {
            if (isBroadcastProgress(messages.at(i)) && isSynthesisAck(messages.at(i + 1))) {
                messages.swapItemsAt(i, i + 1);
                swapped = true;
            }
        }
    }
    return messages;
}

QList<Message> ChatService::processInterrupts(const QList<Message>& messages)
{
    QList<Message> out;
    out.reserve(messages.size());
    const qint64 nowMillis = Clock::nowMillis();
    for (const Message& message : messages) {
        if (metadataText(message, "type") != QStringLiteral("interrupt")) {
            out.append(message);
            continue;
        }
        const Json& metadata = message.metadata()->json();
        const QString interruptId =
            chatServiceTextAt(metadata, "interruptId").value_or(message.id());
        const Json* statusValue = JsonRead::find(metadata, "interruptStatus");
        const std::optional<QString> status =
            statusValue ? std::optional<QString>(
                              JsonRead::boundedTextForm(*statusValue).value_or(QString()))
                        : std::nullopt;
        const bool pending = status == QStringLiteral("PENDING");
        if ((!status || pending) && m_pendingResolutions.contains(interruptId)) {
            Json overlaid = metadata;
            for (const auto& [key, value] :
                 m_pendingResolutions.value(interruptId).json().items()) {
                overlaid[key] = value;
            }
            out.append(message.copyWith({.metadata = JsonObject(std::move(overlaid))}));
            continue;
        }
        if (status && !pending) {
            m_pendingResolutions.remove(interruptId);
        }
        if (pending) {
            if (nowMillis - message.createdAt().toMillisSinceEpoch() > kInterruptLifetimeMillis) {
                out.append(message.copyWith(
                    {.content =
                         QStringLiteral("⏰ This action has expired (no response within 1 hour)")}));
            } else {
                out.append(message.copyWith(
                    {.interruptId = interruptId, .messageType = QStringLiteral("interrupt")}));
            }
            continue;
        }
        out.append(message);
    }
    return out;
}

void ChatService::setNormalizedMessages(QList<Message> messages)
{
    m_messages = applyBroadcastOrdering(processInterrupts(messages));
}

void ChatService::removeEmptyPendingAiPlaceholders()
{
    m_messages.removeIf([](const Message& message) {
        return message.status() == Status::Pending && message.content().isEmpty() &&
               message.reasoning().value_or(QString()).isEmpty() &&
               metadataText(message, "type") != QStringLiteral("interrupt");
    });
}

// ---- Opening, resetting and loading ----

QCoro::Task<void> ChatService::initializeConversation(QString conversationId)
{
    m_conversationId = conversationId;
    m_retryRecord.reset();
    m_pendingResolutions.clear();
    m_reasoning.clearSegments();
    cancelReasoningNotifyThrottle();
    if (stopRunStatusPoll()) {
        m_isStreaming = false;
        m_workflowStatus.reset();
        removeEmptyPendingAiPlaceholders();
    }
    QPointer<ChatService> self(this);
    co_await loadMessages({.includeArtifacts = true});
    if (!self || m_isDisposed) {
        co_return;
    }
    co_await m_polling->checkRunStatusAndRehydrate();
}

void ChatService::initializeNewChat()
{
    if (stopRunStatusPoll()) {
        m_isStreaming = false;
        m_workflowStatus.reset();
    }
    m_conversationId.reset();
    m_messages.clear();
    m_reasoning.clearSegments();
    cancelReasoningNotifyThrottle();
    m_screenSnapshot.reset();
    m_setupSessionContext.reset();
    m_openArtifacts.clear();
    m_retryRecord.reset();
    m_pendingResolutions.clear();
    m_currentReplyId.reset();
    m_error.reset();
    notifyListeners();
}

QCoro::Task<void> ChatService::loadMessages(LoadOptions options)
{
    if (!m_conversationId) {
        co_return;
    }
    const QString id = *m_conversationId;
    const bool setsLoading = m_messages.isEmpty();
    if (setsLoading) {
        m_isLoading = true;
    }
    m_error.reset();
    notifyListeners();

    QPointer<ChatService> self(this);
    std::optional<Conversation> conversation;
    std::exception_ptr failure;
    try {
        conversation = co_await ConversationService::getConversationById(
            id, {.page = 1,
                 .limit = kPageSize,
                 .includeArtifacts = options.includeArtifacts,
                 .suppressErrorToast = true});
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    // A load of a conversation left meanwhile must not fill the one now open.
    const bool stale = m_conversationId != id;
    if (stale || (options.skipIfStreaming && m_isStreaming && !failure)) {
        if (setsLoading) {
            setLoading(false);
        }
        co_return;
    }
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const ConversationNotFoundException& e) {
            chatServiceLog(QStringLiteral("[ChatService] Conversation not found (stale ID): ") +
                           e.text());
            m_error = QString::fromLatin1(kSessionNotFound);
        } catch (...) {
            chatServiceLog(QStringLiteral("[ChatService] Error loading messages: ") +
                           describeError(failure));
            m_error = kLoadFailed;
        }
    } else if (!conversation || !conversation->messages()) {
        chatServiceLog(QStringLiteral("[ChatService] Conversation not found or unreadable: ") + id);
        m_error = kLoadFailed;
    } else {
        const QList<Message>& received = *conversation->messages();
        m_conversationTitle = conversation->title();
        m_totalMessages = conversation->totalMessages().value_or(received.size());
        m_currentPage = 1;
        m_hasMoreMessages = received.size() < m_totalMessages;
        m_screenSnapshot = conversation->screenSnapshot();
        m_setupSessionContext = conversation->setupSessionContext();
        if (options.includeArtifacts) {
            m_openArtifacts = conversation->openArtifacts();
        }
        std::optional<Message> placeholder;
        if (m_currentReplyId) {
            if (const int index = indexOf(*m_currentReplyId); index >= 0) {
                placeholder = m_messages.at(index);
            }
        }
        setNormalizedMessages(received);
        if (placeholder && indexOf(placeholder->id()) < 0) {
            m_messages.append(*placeholder);
        }
        notifyListeners();
        resumeBroadcastPollingIfNeeded(received);
    }
    if (setsLoading) {
        m_isLoading = false;
    }
    notifyListeners();
}

QCoro::Task<bool> ChatService::loadOlderMessages()
{
    if (!m_conversationId || !m_hasMoreMessages || m_isLoadingOlder) {
        co_return false;
    }
    const QString id = *m_conversationId;
    const int page = m_currentPage + 1;
    m_isLoadingOlder = true;
    notifyListeners();

    QPointer<ChatService> self(this);
    bool added = false;
    try {
        const auto conversation = co_await ConversationService::getConversationById(
            id, {.page = page, .limit = kPageSize});
        if (!self) {
            co_return false;
        }
        if (m_conversationId != id) {
            // Opened another conversation meanwhile: its pages are not these.
        } else if (conversation && conversation->messages() &&
                   !conversation->messages()->isEmpty()) {
            m_currentPage = page;
            QList<Message> older =
                applyBroadcastOrdering(processInterrupts(*conversation->messages()));
            older.append(m_messages);
            m_messages = std::move(older);
            m_hasMoreMessages = qint64(m_currentPage) * kPageSize < m_totalMessages;
            added = true;
        } else {
            m_hasMoreMessages = false;
        }
        notifyListeners();
    } catch (...) {
        if (!self) {
            co_return false;
        }
        chatServiceLog(QStringLiteral("[ChatService] Error loading older messages: ") +
                       describeError(std::current_exception()));
    }
    m_isLoadingOlder = false;
    notifyListeners();
    co_return added;
}

// ---- Requests of the engine ----

QCoro::Task<ChatService::Headers> ChatService::authHeaders()
{
    Headers headers;
    try {
        (void)co_await DioClient::instance().ensureValidToken();
    } catch (...) {
        chatServiceLog(QStringLiteral("[ChatService] token check failed: ") +
                       describeError(std::current_exception()));
    }
    std::optional<QString> token;
    try {
        token = co_await SecureStore::instance().read(SessionKeys::accessToken);
    } catch (...) {
        chatServiceLog(QStringLiteral("[ChatService] secure store read failed for ") +
                       SessionKeys::accessToken);
    }
    if (token && !token->isEmpty()) {
        headers.emplaceBack("Authorization", "Bearer " + token->toUtf8());
    }
    try {
        const auto& context = ServiceLocator::instance().authService().sessionContext();
        if (context) {
            const auto leaderId = PreferencesStore::instance().getString(SessionKeys::lastLeaderId);
            if (leaderId && !leaderId->isEmpty() && *leaderId != context->userId()) {
                // A stored leader the session does not list (left the team, another account)
                // would let the request act for a workspace the user has no place in.
                if (leadsMembership(*context, *leaderId)) {
                    headers.emplaceBack("X-Morvesta-Effected-Id", leaderId->toUtf8());
                    headers.emplaceBack("X-Morvesta-Effector-Id", context->userId().toUtf8());
                } else {
                    chatServiceLog(QStringLiteral("[ChatService] lastLeaderId is no leader of this "
                                                  "session's teams — sending without delegation"));
                }
            }
        }
    } catch (...) {
        chatServiceLog(QStringLiteral("[ChatService] ⚠️ Failed to add delegation headers: ") +
                       describeError(std::current_exception()));
    }
    co_return headers;
}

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

QNetworkAccessManager& ChatService::network()
{
    return *m_network;
}

QCoro::Task<ChatService::Headers> ChatService::turnHeaders()
{
    QPointer<ChatService> self(this);
    Headers headers = co_await authHeaders();
    headers.emplaceBack("Content-Type", "application/json");
    headers.emplaceBack("Accept", "text/event-stream");
    // Read after the await: a "meta" event of the previous turn may have named it meanwhile.
    // The service may be gone by then; its caller checks that too.
    if (self && m_conversationId) {
        headers.emplaceBack("x-conversation-id", m_conversationId->toUtf8());
    }
    co_return headers;
}

// ---- Sending a turn ----

void ChatService::resetTurnState()
{
    m_artifactCapture.clearTurn();
    m_reasoning.clearTurn();
    cancelReasoningNotifyThrottle();
}

Message ChatService::buildReplyPlaceholder() const
{
    const Timestamp now = Timestamp::now();
    return Message({.id = makeTempId(kTempAi),
                    .conversationId = ownConversationId(),
                    .content = QString(),
                    .type = MessageType::Text,
                    .direction = MessageDirection::Inbound,
                    .metadata = JsonObject(Json{{"role", "assistant"}}),
                    .status = Status::Pending,
                    .createdAt = now,
                    .updatedAt = now});
}

QCoro::Task<bool> ChatService::sendMessage(QString text, TurnOptions options)
{
    const bool started = co_await sendMessageStreamed(std::move(text), std::move(options));
    co_return started;
}

QCoro::Task<bool> ChatService::sendMessageStreamed(QString text, TurnOptions options)
{
    const QString trimmed = text.trimmed();
    QList<Attachment> uploaded;
    for (const auto& attachment : options.attachments) {
        if (isUploaded(attachment)) {
            uploaded.append(attachment);
        }
    }
    if ((trimmed.isEmpty() && uploaded.isEmpty()) || m_isSending || m_isStreaming) {
        co_return false;
    }
    stopResultPoll();
    m_isSending = true;
    m_isStreaming = true;
    m_error.reset();
    m_suppressNextStreamError = false;
    m_workflowStatus = QStringLiteral("Thinking...");
    resetTurnState();

    const QString resolvedAt = Timestamp::nowUtc().toIso8601();
    for (int i = 0; i < m_messages.size(); ++i) {
        if (m_messages.at(i).messageType() != QStringLiteral("interrupt")) {
            continue;
        }
        Json metadata = metadataJson(m_messages.at(i));
        metadata["interruptStatus"] = "EXPIRED";
        metadata["resolution"] = "superseded_by_new_message";
        metadata["resolvedAt"] = resolvedAt.toStdString();
        replaceAt(i, m_messages.at(i).copyWith({.metadata = JsonObject(std::move(metadata))}));
    }

    const Timestamp now = Timestamp::now();
    const Message user({.id = makeTempId(kTempUser),
                        .conversationId = ownConversationId(),
                        .content = trimmed,
                        .type = MessageType::Text,
                        .direction = MessageDirection::Outbound,
                        .metadata = JsonObject(Json{{"role", "user"}}),
                        .status = Status::Pending,
                        .createdAt = now,
                        .updatedAt = now,
                        .attachments = options.attachments});
    const Message placeholder = buildReplyPlaceholder();

    Json history = Json::array();
    for (const auto& message : m_messages) {
        history.push_back(Json{{"role", message.role().toStdString()},
                               {"content", message.content().toStdString()}});
    }
    history.push_back(Json{{"role", "user"}, {"content", trimmed.toStdString()}});
    m_messages.append(user);
    notifyListeners();

    QPointer<ChatService> self(this);
    try {
        Headers headers = co_await turnHeaders();
        if (!self || m_isDisposed) {
            co_return false;
        }
        Json body = Json::object();
        body["history"] = std::move(history);
        body["command"] = trimmed.toStdString();
        body["conversationId"] =
            m_conversationId ? Json(m_conversationId->toStdString()) : Json(nullptr);
        if (!m_conversationId && options.screenSnapshot) {
            body["screenSnapshot"] = options.screenSnapshot->toJson();
            chatServiceLog(QStringLiteral("[SnapshotDebug] attached on first turn: source=") +
                           options.screenSnapshot->source() + QStringLiteral(", modules=") +
                           QString::number(options.screenSnapshot->modules().size()));
        } else if (!options.screenSnapshot) {
            chatServiceLog(QStringLiteral("[SnapshotDebug] no snapshot given"));
        } else {
            chatServiceLog(
                QStringLiteral("[SnapshotDebug] dropped: the conversation already has an id"));
        }
        for (const auto& attachment : options.attachments) {
            chatServiceLog(
                QStringLiteral("[ChatService] attachment ") + attachment.fileName() +
                QStringLiteral(" status=") + enumText(attachment.uploadStatus()) +
                QStringLiteral(" url=") +
                (attachment.url() ? loggableUrl(QUrl(*attachment.url())) : QStringLiteral("null")) +
                QStringLiteral(" uploaded=") + chatServiceBoolText(isUploaded(attachment)));
        }
        chatServiceLog(QStringLiteral("[ChatService] sending ") + QString::number(uploaded.size()) +
                       QStringLiteral(" uploaded attachment(s)"));
        if (!uploaded.isEmpty()) {
            Json list = Json::array();
            for (const auto& attachment : uploaded) {
                list.push_back(attachment.toJson());
            }
            body["attachments"] = std::move(list);
        }
        if (options.activeArtifactId) {
            body["activeArtifactId"] = options.activeArtifactId->toStdString();
            if (options.activeArtifactFingerprint) {
                body["fingerprint"] = options.activeArtifactFingerprint->toStdString();
            }
        }
        if (auto context = DesktopContextService::instance().currentContextForChat()) {
            body["desktopContext"] = std::move(*context);
        }
        chatServiceLog(QStringLiteral("[ChatService] POST ") + loggableUrl(respondUrl()) +
                       QStringLiteral(" body: ") + bodySummary(body));

        // Named: GCC 12 may destroy a non-trivial temporary of a co_await expression twice.
        const TurnTexts texts{QStringLiteral("Failed to stream response: "), kSendFailed,
                              QStringLiteral("[ChatService] Error sending streamed message: "),
                              kReplyBroken, QStringLiteral("[ChatService] Stream error: ")};
        QByteArray bytes = QByteArray::fromStdString(body.dump());
        co_await openReplyStream(std::move(headers), std::move(bytes), texts);
        if (!self) {
            co_return false;
        }
        m_currentReplyId = placeholder.id();
        m_messages.append(placeholder);
        notifyListeners();
        subscribe(texts);
        setSending(false);
        co_return true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        const QString reason = describeError(std::current_exception());
        if (m_suppressNextStreamError) {
            // Stopped by the user before the reply began: the stop already ended the turn.
            m_suppressNextStreamError = false;
            co_return false;
        }
        m_messages.removeIf([&](const Message& message) {
            return message.id() == user.id() || message.id() == placeholder.id();
        });
        m_retryRecord = RetryRecord{text, options};
        m_error = kSendFailed;
        chatServiceLog(QStringLiteral("[ChatService] Error sending streamed message: ") + reason);
        finishStreaming();
        setSending(false);
    }
    co_return false;
}

QCoro::Task<void> ChatService::openReplyStream(Headers headers, QByteArray body, TurnTexts texts)
{
    cancelReplyStream();
    // Unparented: it must outlive the service long enough to wake a waiting open().
    auto* stream =
        new ChatReplyStream(*m_network, jsonRequest(respondUrl(), headers), std::move(body));
    m_reply = stream;
    QPointer<ChatReplyStream> guard(stream);
    const auto refused = co_await stream->open();
    if (!guard || m_reply != stream) {
        throw std::runtime_error("The request was cancelled");
    }
    if (refused) {
        // Only for the log: the user is shown texts.failure.
        throw std::runtime_error((texts.refusedStatus + QString::number(refused->status) +
                                  QStringLiteral(", body: ") +
                                  redactSensitive(refused->body.left(kChatServiceLoggedBodyChars)))
                                     .toStdString());
    }
}

void ChatService::subscribe(TurnTexts texts)
{
    ChatReplyStream* stream = m_reply;
    if (!stream) {
        return;
    }
    connect(stream, &ChatReplyStream::chunk, this, [this, stream](const QString& text) {
        if (m_reply == stream) {
            processStreamChunk(text);
        }
    });
    connect(stream, &ChatReplyStream::finished, this, [this, stream] {
        if (m_reply == stream) {
            finishStreaming();
        }
    });
    connect(stream, &ChatReplyStream::failed, this, [this, stream, texts](const QString& error) {
        if (m_reply != stream) {
            return;
        }
        if (m_suppressNextStreamError) {
            m_suppressNextStreamError = false;
            return;
        }
        failStreaming(texts, error);
    });
    m_streamTexts = std::move(texts);
    stream->start();
}

void ChatService::failStreaming(const TurnTexts& texts, const QString& error)
{
    chatServiceLog(texts.streamErrorLog + error);
    m_error = texts.streamError;
    finishStreaming();
}

void ChatService::processStreamChunk(const QString& chunk)
{
    ChatReplyStream* stream = m_reply;
    if (!stream || !m_currentReplyId) {
        return;
    }
    const QString replyId = *m_currentReplyId;
    const auto items = m_framer.feed(chunk);
    for (const auto& item : items) {
        // An event that ended the turn ends the reading of its chunk too.
        if (m_reply != stream) {
            return;
        }
        switch (item.kind) {
        case ChatStreamFramer::Item::Kind::done:
            finishStreaming();
            return;
        case ChatStreamFramer::Item::Kind::overflow: {
            // A copy: a listener told of the end may start the next turn, which replaces them.
            const TurnTexts texts = m_streamTexts;
            failStreaming(texts, item.error);
            return;
        }
        case ChatStreamFramer::Item::Kind::malformed:
            chatServiceLog(QStringLiteral("[ChatService] Error parsing JSON: ") + item.error +
                           QStringLiteral(", line: ") + item.line);
            break;
        case ChatStreamFramer::Item::Kind::event:
            try {
                processEvent(item.event, replyId);
            } catch (const std::exception& e) {
                chatServiceLog(QStringLiteral("[ChatService] Error parsing JSON: ") +
                               QString::fromUtf8(e.what()) + QStringLiteral(", line: ") +
                               QString::fromStdString(item.event.dump()));
            }
            break;
        }
    }
}

void ChatService::cancelReplyStream()
{
    if (m_reply) {
        ChatReplyStream* stream = m_reply;
        m_reply = nullptr;
        stream->cancel();
        stream->deleteLater();
    }
}

void ChatService::finishStreaming()
{
    cancelReplyStream();
    m_isStreaming = false;
    m_isSending = false;
    m_framer.reset();
    m_workflowStatus.reset();
    m_currentReplyId.reset();
    m_reasoning.clearSegments();
    cancelReasoningNotifyThrottle();
    removeEmptyPendingAiPlaceholders();
    for (int i = 0; i < m_messages.size(); ++i) {
        const Message& message = m_messages.at(i);
        if (message.status() != Status::Pending) {
            continue;
        }
        const QString reasoning = message.reasoning().value_or(QString());
        if (message.direction() == MessageDirection::Inbound && message.content().isEmpty() &&
            !reasoning.isEmpty()) {
            chatServiceLog(
                QStringLiteral("[ChatService] ⚠️ AI message has reasoning but no content after "
                               "streaming. id: ") +
                message.id() + QStringLiteral(", reasoning.length: ") +
                QString::number(reasoning.size()));
        }
        replaceAt(i, message.copyWith({.status = Status::Active}));
    }
    setNormalizedMessages(m_messages);
    notifyListeners();
}

// ---- Reply stream events ----

void ChatService::processEvent(const Json& event, const QString& replyId)
{
    const Json& metadata = objectAt(event, "metadata");
    const std::optional<QString> type = chatServiceTextAt(event, "type");
    const std::optional<QString> metaType = chatServiceTextAt(metadata, "type");
    const auto is = [](const std::optional<QString>& value, const char* kind) {
        return value && *value == QLatin1String(kind);
    };

    if (is(type, "meta")) {
        applyMeta(event);
        return;
    }
    if (is(type, "interrupt_created")) {
        chatServiceLog(QStringLiteral("[ChatService] interrupt_created — id: ") +
                       JsonRead::anyAsText(event, "interruptId").value_or(QStringLiteral("null")) +
                       QStringLiteral(", kind: ") +
                       JsonRead::anyAsText(event, "payloadKind").value_or(QStringLiteral("null")));
        setWorkflowStatus(std::nullopt);
        AsyncErrors::detach(loadMessages());
        return;
    }
    if (is(type, "entity_changed")) {
        applyEntityChanged(event);
        return;
    }
    if (is(type, "stopped")) {
        if (const int index = indexOf(replyId); index >= 0) {
            Json meta = metadataJson(m_messages.at(index));
            meta["stoppedByUser"] = true;
            replaceAt(index, m_messages.at(index).copyWith({.metadata = JsonObject(std::move(meta)),
                                                            .status = Status::Active}));
        }
        m_workflowStatus.reset();
        finishStreaming();
        return;
    }
    if (is(type, "message") || is(metaType, "message")) {
        applyFinalMessage(event, replyId);
        return;
    }
    if (is(metaType, "artifacts")) {
        captureArtifacts(event, replyId);
        return;
    }
    if (is(metaType, "suggestedPrompts")) {
        const QStringList prompts = JsonRead::textElements(metadata, "suggestions");
        if (const int index = indexOf(replyId); index >= 0 && !prompts.isEmpty()) {
            Json meta = metadataJson(m_messages.at(index));
            Json list = Json::array();
            for (const auto& prompt : prompts) {
                list.push_back(prompt.toStdString());
            }
            meta["suggestedPrompts"] = std::move(list);
            replaceAt(index,
                      m_messages.at(index).copyWith({.metadata = JsonObject(std::move(meta))}));
        }
        notifyListeners();
        return;
    }
    if (is(type, "interrupt") || is(metaType, "interrupt")) {
        applyInterrupt(event, replyId);
        return;
    }
    if (is(metaType, "status") || is(metaType, "node_transition")) {
        applyStatus(event, replyId);
        return;
    }
    if (is(metaType, "progress")) {
        applyProgress(event);
        return;
    }
    if (is(metaType, "complete")) {
        setWorkflowStatus(std::nullopt);
        if (const Json* poll = JsonRead::find(metadata, "poll")) {
            startResultPoll(*poll);
        }
        return;
    }
    if (is(metaType, "thinking")) {
        applyThinking(event, replyId);
        return;
    }
    if (is(metaType, "tool_execution")) {
        applyToolExecution(event, replyId);
        return;
    }
    if (is(metaType, "tool_progress")) {
        applyToolProgress(event, replyId);
        return;
    }
    if (is(metaType, "tool_result")) {
        applyToolResult(event, replyId);
        return;
    }
    const QString text = chatServiceTextAt(event, "text").value_or(QString());
    if (is(metaType, "llm_token") && !text.isEmpty()) {
        const bool synthesis = JsonRead::trueOnlyFlag(metadata, "isSynthesis");
        chatServiceLog(
            QStringLiteral("[ChatService] llm_token synthesis=") + chatServiceBoolText(synthesis) +
            QStringLiteral(" sourceNode=") +
            JsonRead::anyAsText(metadata, "sourceNode").value_or(QStringLiteral("null")) +
            QStringLiteral(" length=") + QString::number(text.size()));
        if (synthesis) {
            appendToReplyContent(replyId, text);
            notifyListeners();
        } else {
            applyReasoningToken(event, replyId, false);
        }
        return;
    }
    if (is(metaType, "reasoning_token") && !text.isEmpty()) {
        applyReasoningToken(event, replyId, true);
        return;
    }
    if (is(metaType, "content_reset")) {
        setReplyContent(replyId, QString());
        notifyListeners();
        return;
    }
    if (is(metaType, "error")) {
        const QString message =
            chatServiceTextAt(metadata, "message").value_or(QString()).trimmed();
        setReplyContent(replyId, message.isEmpty()
                                     ? QStringLiteral("Something went wrong. Please try again.")
                                     : message);
        m_workflowStatus.reset();
        finishStreaming();
        return;
    }
    if (!text.isEmpty() && !JsonRead::find(event, "metadata")) {
        appendToReplyContent(replyId, text);
        notifyListeners();
    }
    if (const Json* error = JsonRead::find(event, "error")) {
        m_error = JsonRead::textForm(*error);
        finishStreaming();
    }
}

void ChatService::applyMeta(const Json& event)
{
    if (const Json* id = JsonRead::find(event, "conversationId")) {
        const QString conversationId = JsonRead::textForm(*id);
        m_conversationId = conversationId;
        chatServiceLog(QStringLiteral("[ChatService] Received conversation ID: ") + conversationId);
        newConversationNotifier().setValue(conversationId);
    }
    if (const auto userMessageId = filledText(event, "userMessageId")) {
        for (int i = int(m_messages.size()) - 1; i >= 0; --i) {
            const Message& message = m_messages.at(i);
            if (message.id().startsWith(kTempUser)) {
                replaceAt(i, message.copyWith({.conversationId = m_conversationId.value_or(
                                                   message.conversationId()),
                                               .id = *userMessageId}));
                break;
            }
        }
    }
    notifyListeners();
}

void ChatService::applyEntityChanged(const Json& event)
{
    const auto changed = ChatEntityChangedSseEvent::fromJson(event);
    if (!changed) {
        chatServiceLog(QStringLiteral("[ChatService] Skipping malformed entity_changed: ") +
                       JsonRead::boundedTextForm(event).value_or(QString()));
        return;
    }
    const QString& kind = changed->entityKind();
    chatServiceLog(QStringLiteral("[ChatService] entity_changed — kind: ") + kind +
                   QStringLiteral(", ids: ") + changed->entityIds().join(QStringLiteral(", ")));
    if (kind == QLatin1String("goal")) {
        EntityRefreshBus::instance().notifyGoalsChanged();
    } else if (kind == QLatin1String("source-adapter")) {
        EntityRefreshBus::instance().notifySourceAdaptersChanged();
    } else if (kind == QLatin1String("subject")) {
        EntityRefreshBus::instance().notifySubjectsChanged();
    } else {
        chatServiceLog(QStringLiteral("[ChatService] entity_changed kind \"") + kind +
                       QStringLiteral("\" has no list-page subscriber yet — ignoring."));
    }
}

void ChatService::applyFinalMessage(const Json& event, const QString& replyId)
{
    const Json& metadata = objectAt(event, "metadata");
    const QString text = chatServiceTextAt(event, "text").value_or(QString());
    if (const Json* breakdown = JsonRead::find(metadata, "toolCallBreakdown")) {
        chatServiceLog(QStringLiteral("[ChatService] toolCallBreakdown: ") +
                       JsonRead::boundedTextForm(*breakdown).value_or(QString()));
    }
    if (const Json* artifacts = JsonRead::find(metadata, "artifacts")) {
        if (artifacts->is_array()) {
            QStringList names;
            for (const auto& item : *artifacts) {
                const Json& entry = item.is_object() ? item : emptyObject();
                names.append(
                    chatServiceTextAt(entry, "fileName")
                        .value_or(
                            chatServiceTextAt(entry, "artifactId").value_or(QStringLiteral("?"))));
            }
            chatServiceLog(QStringLiteral("[ChatService] final message artifacts (") +
                           QString::number(artifacts->size()) + QStringLiteral("): ") +
                           names.join(QStringLiteral(", ")));
        } else {
            chatServiceLog(
                QStringLiteral("[ChatService] final message artifacts have an unexpected shape"));
        }
    }
    if (const Json* legacy = JsonRead::find(event, "artifacts"); legacy && legacy->is_array()) {
        chatServiceLog(QStringLiteral("[ChatService] final message legacy artifacts: ") +
                       QString::number(legacy->size()));
    }
    const int index = indexOf(replyId);
    const bool wasEmpty = index >= 0 && m_messages.at(index).content().isEmpty();
    chatServiceLog(QStringLiteral("[ChatService] final message: replyIndex=") +
                   QString::number(index) + QStringLiteral(", contentWasEmpty=") +
                   chatServiceBoolText(wasEmpty) + QStringLiteral(", textLength=") +
                   QString::number(text.size()));
    if (wasEmpty && !text.isEmpty()) {
        setReplyContent(replyId, text);
        notifyListeners();
    }
    captureArtifacts(event, replyId);
}

void ChatService::applyInterrupt(const Json& event, const QString& replyId)
{
    Json metadata = objectAt(event, "metadata");
    const Json data = objectAt(metadata, "data");
    const auto lacks = [&metadata](const char* key) { return !JsonRead::find(metadata, key); };
    const auto lift = [&](const char* key, bool (Json::*accepts)() const noexcept) {
        const Json* value = JsonRead::find(data, key);
        if (lacks(key) && value && (value->*accepts)()) {
            metadata[key] = *value;
        }
    };
    lift("payloadKind", &Json::is_string);
    if (lacks("payload")) {
        if (const Json* payload = JsonRead::find(data, "payload")) {
            metadata["payload"] = *payload;
        }
    }
    lift("interruptId", &Json::is_string);
    lift("batchId", &Json::is_string);
    lift("prerequisiteInterruptIds", &Json::is_array);
    lift("headline", &Json::is_string);
    lift("proposalEffectedUserId", &Json::is_string);
    lift("proposalEffectorUserId", &Json::is_string);
    lift("proposalIsActingOnBehalf", &Json::is_boolean);

    const int index = indexOf(replyId);
    if (index >= 0) {
        const Json reply = metadataJson(m_messages.at(index));
        if (const Json* segments = JsonRead::find(reply, "thinkingSegments");
            segments && segments->is_array() && !segments->empty()) {
            metadata["thinkingSegments"] = *segments;
        }
        if (const Json* duration = JsonRead::find(reply, "thinkingDuration")) {
            metadata["thinkingDuration"] = *duration;
        }
        m_reasoning.forgetSegments(replyId);
    }
    const Timestamp now = Timestamp::now();
    const std::optional<QString> interruptId = chatServiceTextAt(metadata, "interruptId");
    Message interrupt({.id = makeTempId(QStringLiteral("interrupt-")),
                       .conversationId = ownConversationId(),
                       .content = chatServiceTextAt(event, "text").value_or(QString()),
                       .type = MessageType::Text,
                       .direction = MessageDirection::Inbound,
                       .metadata = JsonObject(std::move(metadata)),
                       .status = Status::Active,
                       .createdAt = now,
                       .updatedAt = now,
                       .messageType = QStringLiteral("interrupt"),
                       .interruptId = interruptId});
    if (index >= 0) {
        replaceAt(index, std::move(interrupt));
    } else {
        m_messages.append(std::move(interrupt));
    }
    m_workflowStatus.reset();
    finishStreaming();
}

void ChatService::applyStatus(const Json& event, const QString& replyId)
{
    const Json& metadata = objectAt(event, "metadata");
    const Json& data = objectAt(metadata, "data");
    const std::optional<QString> message = filledText(metadata, "message");
    if (message) {
        const QString icon =
            filledText(data, "icon")
                .value_or(filledText(metadata, "icon").value_or(QStringLiteral("settings")));
        if (const int index = indexOf(replyId); index >= 0) {
            replaceAt(index, m_reasoning.appendReasoningStep(m_messages.at(index), *message, icon));
            const qint64 round = m_reasoning.resolveRoundIndex(replyId, event);
            replaceAt(index, m_reasoning.appendThinkingSegmentStep(
                                 m_messages.at(index), round,
                                 Json{{"type", "status"},
                                      {"message", message->toStdString()},
                                      {"icon", icon.toStdString()},
                                      {"timestamp", Timestamp::now().toIso8601().toStdString()}}));
        }
    }
    if (const auto duration = roundedAt(data, "thinkingDuration")) {
        if (const int index = indexOf(replyId); index >= 0) {
            Json meta = metadataJson(m_messages.at(index));
            meta["thinkingDuration"] = *duration;
            replaceAt(index,
                      m_messages.at(index).copyWith({.metadata = JsonObject(std::move(meta))}));
        }
    }
    setWorkflowStatus(message);
}

void ChatService::applyProgress(const Json& event)
{
    const Json& metadata = objectAt(event, "metadata");
    const Timestamp now = Timestamp::now();
    m_messages.append(
        Message({.id = makeTempId(QStringLiteral("progress-")),
                 .conversationId = ownConversationId(),
                 .content = chatServiceTextAt(metadata, "message").value_or(QString()),
                 .type = MessageType::Text,
                 .direction = MessageDirection::Inbound,
                 .metadata = JsonObject(metadata),
                 .status = Status::Active,
                 .createdAt = now,
                 .updatedAt = now,
                 .messageType = QStringLiteral("progress")}));
    notifyListeners();
}

void ChatService::applyThinking(const Json& event, const QString& replyId)
{
    const Json& metadata = objectAt(event, "metadata");
    const Json& data = objectAt(metadata, "data");
    const QString text =
        filledText(event, "text")
            .value_or(filledText(metadata, "message").value_or(QStringLiteral("Thinking...")));
    const QString icon =
        filledText(data, "icon")
            .value_or(filledText(metadata, "icon").value_or(QStringLiteral("thinking")));
    if (const int index = indexOf(replyId); index >= 0) {
        replaceAt(index, m_reasoning.appendReasoningStep(m_messages.at(index), text, icon));
        const qint64 round = m_reasoning.resolveRoundIndex(replyId, event);
        replaceAt(index, m_reasoning.appendThinkingSegmentStep(
                             m_messages.at(index), round,
                             Json{{"type", "thinking"},
                                  {"message", text.toStdString()},
                                  {"icon", icon.toStdString()},
                                  {"timestamp", Timestamp::now().toIso8601().toStdString()}}));
    }
    setWorkflowStatus(text);
}

void ChatService::applyToolExecution(const Json& event, const QString& replyId)
{
    const Json& metadata = objectAt(event, "metadata");
    const Json& data = objectAt(metadata, "data");
    const QString toolName =
        filledText(data, "toolName")
            .value_or(filledText(metadata, "toolName").value_or(QStringLiteral("tool")));
    const QString text =
        filledText(event, "text")
            .value_or(
                filledText(metadata, "message").value_or(QStringLiteral("Working on ") + toolName));
    const QString icon =
        filledText(data, "icon")
            .value_or(filledText(metadata, "icon").value_or(QStringLiteral("settings")));
    const std::optional<QString> toolCallId = filledText(metadata, "toolCallId")
                                                  ? filledText(metadata, "toolCallId")
                                                  : filledText(data, "toolCallId");
    const std::optional<QString> argsDigest = filledText(metadata, "argsDigest")
                                                  ? filledText(metadata, "argsDigest")
                                                  : filledText(data, "argsDigest");
    if (const int index = indexOf(replyId); index >= 0) {
        replaceAt(index, m_reasoning.appendReasoningStep(m_messages.at(index), text, icon));
        const qint64 round = m_reasoning.resolveRoundIndex(replyId, event);
        Json step{{"type", "tool_execution"},
                  {"message", text.toStdString()},
                  {"icon", icon.toStdString()},
                  {"toolName", toolName.toStdString()}};
        if (toolCallId) {
            step["toolCallId"] = toolCallId->toStdString();
        }
        if (argsDigest) {
            step["argsDigest"] = argsDigest->toStdString();
        }
        step["status"] = "executing";
        step["timestamp"] = Timestamp::now().toIso8601().toStdString();
        replaceAt(index, m_reasoning.appendThinkingSegmentStep(m_messages.at(index), round,
                                                               std::move(step)));
    }
    setWorkflowStatus(text);
    if (toolName == QLatin1String("create_artifact") ||
        toolName == QLatin1String("generate_image") || toolName == QLatin1String("edit_image")) {
        if (auto signal = m_artifactCapture.maybePreOpen(data, metadata)) {
            setPreOpen(std::move(*signal));
        }
    }
}

void ChatService::applyToolProgress(const Json& event, const QString& replyId)
{
    const Json& metadata = objectAt(event, "metadata");
    const int index = indexOf(replyId);
    if (index < 0) {
        return;
    }
    auto changed = m_reasoning.applyToolProgress(m_messages.at(index), objectAt(metadata, "data"),
                                                 metadata, event);
    if (changed) {
        replaceAt(index, std::move(*changed));
        notifyListeners();
    }
}

void ChatService::applyToolResult(const Json& event, const QString& replyId)
{
    const Json& metadata = objectAt(event, "metadata");
    const std::optional<QString> toolCallId = filledText(metadata, "toolCallId");
    if (!toolCallId) {
        chatServiceLog(QStringLiteral("[ChatService] tool_result missing toolCallId — dropping: ") +
                       JsonRead::boundedTextForm(event).value_or(QString()));
        return;
    }
    const QString status = chatServiceTextAt(metadata, "status").value_or(QStringLiteral("ok"));
    const int index = indexOf(replyId);
    std::optional<Message> merged;
    if (index >= 0) {
        merged = m_reasoning.mergeToolResult(
            m_messages.at(index), roundedAt(metadata, "durationMs"),
            chatServiceTextAt(metadata, "resultDigest"), status, *toolCallId);
    }
    if (!merged) {
        chatServiceLog(
            QStringLiteral("[ChatService] tool_result: no matching step for toolCallId=") +
            *toolCallId + QStringLiteral(" — dropping"));
        return;
    }
    replaceAt(index, std::move(*merged));
    notifyListeners();
}

void ChatService::applyReasoningToken(const Json& event, const QString& replyId, bool directConcat)
{
    const Json& metadata = objectAt(event, "metadata");
    const QString text = chatServiceTextAt(event, "text").value_or(QString());
    const int index = indexOf(replyId);
    if (index < 0) {
        return;
    }
    const bool stepFlag = m_reasoning.consumeStepSinceLastReasoningChunk(replyId);
    const bool boundary = !directConcat && JsonRead::trueOnlyFlag(metadata, "segmentBoundary");
    const qint64 round = m_reasoning.resolveRoundIndex(replyId, event, true, stepFlag || boundary);
    replaceAt(index, m_reasoning.appendReasoningChunk(m_messages.at(index), text, round, stepFlag,
                                                      directConcat, boundary, ownConversationId()));
    notifyReasoningThrottled();
}

void ChatService::appendToReplyContent(const QString& replyId, const QString& text)
{
    if (const int index = indexOf(replyId); index >= 0) {
        setReplyContent(replyId, m_messages.at(index).content() + text);
    }
}

void ChatService::setReplyContent(const QString& replyId, const QString& text)
{
    if (const int index = indexOf(replyId); index >= 0) {
        replaceAt(index, m_messages.at(index).copyWith(
                             {.content = text, .conversationId = ownConversationId()}));
    }
}

void ChatService::captureArtifacts(const Json& event, const QString& replyId)
{
    const int index = indexOf(replyId);
    std::optional<Message> reply;
    if (index >= 0) {
        reply = m_messages.at(index);
    }
    auto captured = m_artifactCapture.capture(event, reply);
    if (captured.reply && index >= 0) {
        replaceAt(index, std::move(*captured.reply));
        notifyListeners();
    }
    if (!captured.announced.isEmpty()) {
        setArrived(std::move(captured.announced));
    }
}

void ChatService::setArrived(QList<BoundArtifact> artifacts)
{
    m_arrived = std::move(artifacts);
    if (!m_isDisposed) {
        Q_EMIT artifactsArrived(m_arrived);
    }
}

void ChatService::setPreOpen(ArtifactPreOpenSignal signal)
{
    m_preOpen = std::move(signal);
    if (!m_isDisposed) {
        Q_EMIT artifactPreOpenChanged(m_preOpen);
    }
}

void ChatService::notifyReasoningThrottled()
{
    if (!m_reasoningNotifyTimer->isActive()) {
        notifyListeners();
        m_reasoningNotifyTimer->start();
    } else {
        m_reasoningNotifyPending = true;
    }
}

void ChatService::cancelReasoningNotifyThrottle()
{
    m_reasoningNotifyTimer->stop();
    m_reasoningNotifyPending = false;
}

// ---- Stop, retry, edit ----

QCoro::Task<void> ChatService::stopGeneration()
{
    if (!m_isStreaming) {
        co_return;
    }
    m_suppressNextStreamError = true;
    if (m_conversationId) {
        AsyncErrors::detach(postStopRun(*m_conversationId));
        stopRunStatusPoll();
    }
    cancelReplyStream();
    for (int i = int(m_messages.size()) - 1; i >= 0; --i) {
        const Message& message = m_messages.at(i);
        if (message.direction() != MessageDirection::Inbound ||
            message.status() != Status::Pending) {
            continue;
        }
        if (message.content().isEmpty()) {
            m_messages.removeAt(i);
        } else {
            Json meta = metadataJson(message);
            meta["stoppedByUser"] = true;
            replaceAt(i, message.copyWith(
                             {.metadata = JsonObject(std::move(meta)), .status = Status::Active}));
        }
        break;
    }
    m_workflowStatus.reset();
    finishStreaming();
}

// Static in effect: touches nothing of the service, which may be gone before the answer.
QCoro::Task<void> ChatService::postStopRun(QString conversationId)
{
    try {
        Headers headers = co_await authHeaders();
        headers.emplaceBack("Content-Type", "application/json");
        QNetworkRequest request = jsonRequest(aiUrl(QStringLiteral("/conversation/stop")), headers);
        request.setTransferTimeout(int(kStopTimeout.count()));
        const Json body{{"conversationId", conversationId.toStdString()}};
        QNetworkReply* reply =
            backgroundNetwork().post(request, QByteArray::fromStdString(body.dump()));
        co_await reply;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString text = QString::fromUtf8(reply->readAll());
        const QString error = reply->errorString();
        const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        reply->deleteLater();
        if (!answered) {
            throw std::runtime_error(error.toStdString());
        }
        if (status != 200) {
            chatServiceLog(QStringLiteral("[ChatService] /conversation/stop returned ") +
                           QString::number(status) + QStringLiteral(": ") + text);
        }
    } catch (...) {
        chatServiceLog(
            QStringLiteral(
                "[ChatService] /conversation/stop failed (non-fatal — the server run may "
                "keep going until it completes on its own): ") +
            describeError(std::current_exception()));
    }
}

QCoro::Task<void> ChatService::retry()
{
    if (m_retryRecord) {
        const RetryRecord record = *m_retryRecord;
        m_retryRecord.reset();
        (void)co_await sendMessageStreamed(record.text, record.options);
    } else if (m_conversationId) {
        co_await loadMessages();
    }
}

QCoro::Task<bool> ChatService::editAndResume(QString messageId, QString newText)
{
    const QString trimmed = newText.trimmed();
    if (trimmed.isEmpty() || m_isSending || m_isStreaming || !m_conversationId) {
        co_return false;
    }
    const QString conversationId = *m_conversationId;
    m_error.reset();
    setSending(true);
    QPointer<ChatService> self(this);
    std::optional<TruncateResult> result;
    try {
        result = co_await ConversationService::truncateMessages(conversationId, messageId);
    } catch (const TruncateFailedException& e) {
        if (!self) {
            co_return false;
        }
        m_isSending = false;
        setError(e.message());
        co_return false;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        chatServiceLog(QStringLiteral("[ChatService] editAndResume truncate failed: ") +
                       describeError(std::current_exception()));
        m_isSending = false;
        setError(kEditFailed);
        co_return false;
    }
    if (!self) {
        co_return false;
    }
    if (const int index = indexOf(messageId); index >= 0) {
        m_messages.remove(index, m_messages.size() - index);
    } else {
        const Timestamp boundary = result->boundaryCreatedAt;
        m_messages.removeIf(
            [&](const Message& message) { return message.createdAt() >= boundary; });
    }
    notifyListeners();
    setSending(false);
    ChatTurnOptions plain;
    const bool started = co_await sendMessageStreamed(trimmed, std::move(plain));
    co_return started;
}

// ---- Interrupt answers ----

QCoro::Task<bool> ChatService::postInterruptAnswer(Json body, std::function<void()> onAccepted)
{
    m_isSending = true;
    m_isStreaming = true;
    m_error.reset();
    m_suppressNextStreamError = false;
    m_workflowStatus = QStringLiteral("Processing...");
    resetTurnState();
    const Message placeholder = buildReplyPlaceholder();
    m_currentReplyId = placeholder.id();
    m_messages.append(placeholder);
    notifyListeners();

    const TurnTexts texts{QStringLiteral("Failed to stream interrupt response: "), kAnswerFailed,
                          QStringLiteral("[ChatService] Error sending interrupt response: "),
                          kReplyBroken,
                          QStringLiteral("[ChatService] Interrupt response stream error: ")};
    QPointer<ChatService> self(this);
    try {
        Headers headers = co_await turnHeaders();
        if (!self || m_isDisposed) {
            co_return false;
        }
        chatServiceLog(QStringLiteral("[ChatService] Sending interrupt response to ") +
                       loggableUrl(respondUrl()) + QStringLiteral(" with empty history"));
        QByteArray bytes = QByteArray::fromStdString(body.dump());
        co_await openReplyStream(std::move(headers), std::move(bytes), texts);
        if (!self) {
            co_return false;
        }
        if (onAccepted) {
            onAccepted();
        }
        notifyListeners();
        subscribe(texts);
        setSending(false);
        co_return true;
    } catch (...) {
        if (!self) {
            co_return false;
        }
        const QString reason = describeError(std::current_exception());
        if (m_suppressNextStreamError) {
            m_suppressNextStreamError = false;
            co_return false;
        }
        m_messages.removeIf(
            [&](const Message& message) { return message.id() == placeholder.id(); });
        m_error = texts.failure;
        chatServiceLog(texts.failureLog + reason);
        finishStreaming();
        setSending(false);
    }
    co_return false;
}

QCoro::Task<bool> ChatService::sendInterruptResponse(QString interruptId, QString action,
                                                     InterruptAnswer answer)
{
    const bool started = co_await m_responder->sendInterruptResponse(
        std::move(interruptId), std::move(action), std::move(answer));
    co_return started;
}

QCoro::Task<bool> ChatService::sendQuestionResponse(QString interruptId,
                                                    std::optional<bool> confirmed,
                                                    std::optional<QString> freeText,
                                                    QStringList selectedValues)
{
    const bool started = co_await m_responder->sendQuestionResponse(
        std::move(interruptId), confirmed, std::move(freeText), std::move(selectedValues));
    co_return started;
}

QCoro::Task<bool> ChatService::finalizeStrategyDraft(QString interruptId,
                                                     std::optional<QString> name,
                                                     std::optional<QString> narrative)
{
    const bool started = co_await m_responder->finalizeStrategyDraft(
        std::move(interruptId), std::move(name), std::move(narrative));
    co_return started;
}

QCoro::Task<bool> ChatService::refineStrategyDraft(QString interruptId, QString instructions)
{
    const bool started =
        co_await m_responder->refineStrategyDraft(std::move(interruptId), std::move(instructions));
    co_return started;
}

// ---- Polling ----

void ChatService::stopResultPoll()
{
    m_polling->stopResultPoll();
}

bool ChatService::stopRunStatusPoll()
{
    return m_polling->stopRunStatusPoll();
}

void ChatService::startResultPoll(const Json& instruction)
{
    m_polling->startResultPoll(instruction);
}

void ChatService::resumeBroadcastPollingIfNeeded(const QList<Message>& loaded)
{
    m_polling->resumeBroadcastPollingIfNeeded(loaded);
}
