#include "state/chat/chat_controller.h"

#include "services/rest/chat/conversation_service.h"
#include "services/streams/chat_reply_stream.h"
#include "state/chat/chat_controller_json.h"
#include "state/chat/chat_run_polling.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"

#include <QTimer>

#include <algorithm>
#include <stdexcept>

// A turn of the chat: sending it, reading its reply stream, stopping, retrying and editing.

namespace {

using namespace ChatControllerJson;

// What the user reads; the technical cause goes to the log only.
const QString kChatSendFailed = QStringLiteral("I couldn't send your message. Please try again.");
const QString kChatAnswerFailed = QStringLiteral("I couldn't send your answer. Please try again.");
const QString kChatReplyBroken =
    QStringLiteral("I couldn't finish my reply: the connection broke off. Please try again.");
const QString kChatEditFailed = QStringLiteral("I couldn't edit this message. Please try again.");

const QString kChatTempUser = QStringLiteral("temp-user-");
const QString kChatTempAi = QStringLiteral("temp-ai-");

bool chatTurnIsUploaded(const Attachment& attachment)
{
    return attachment.uploadStatus() == UploadStatus::Success && attachment.url() &&
           !attachment.url()->isEmpty();
}

} // namespace

// ---- Sending a turn ----

void ChatController::resetTurnState()
{
    m_artifactCapture.clearTurn();
    m_reasoning.clearTurn();
    cancelReasoningNotifyThrottle();
}

Message ChatController::buildReplyPlaceholder() const
{
    const Timestamp now = Timestamp::now();
    return Message({.id = makeTempId(kChatTempAi),
                    .conversationId = ownConversationId(),
                    .content = QString(),
                    .type = MessageType::Text,
                    .direction = MessageDirection::Inbound,
                    .metadata = JsonObject(Json{{"role", "assistant"}}),
                    .status = Status::Pending,
                    .createdAt = now,
                    .updatedAt = now});
}

QCoro::Task<bool> ChatController::sendMessage(QString text, TurnOptions options)
{
    const bool started = co_await sendMessageStreamed(std::move(text), std::move(options));
    co_return started;
}

QCoro::Task<bool> ChatController::sendMessageStreamed(QString text, TurnOptions options)
{
    const QString trimmed = text.trimmed();
    const bool anyUploaded =
        std::any_of(options.attachments.begin(), options.attachments.end(), chatTurnIsUploaded);
    if ((trimmed.isEmpty() && !anyUploaded) || isSending() || isStreaming()) {
        co_return false;
    }
    stopResultPoll();
    m_phase = Phase::connecting;
    m_error.reset();
    m_suppressNextStreamError = false;
    m_workflowStatus = QStringLiteral("Thinking...");
    resetTurnState();

    const QString resolvedAt = Timestamp::nowUtc().toIso8601();
    for (int i = 0; i < m_messages.size(); ++i) {
        if (m_messages.at(i).messageType() != QStringLiteral("interrupt")) {
            continue;
        }
        Json metadata = chatMetadataJson(m_messages.at(i));
        metadata["interruptStatus"] = "EXPIRED";
        metadata["resolution"] = "superseded_by_new_message";
        metadata["resolvedAt"] = resolvedAt.toStdString();
        replaceAt(i, m_messages.at(i).copyWith({.metadata = JsonObject(std::move(metadata))}));
    }

    const Timestamp now = Timestamp::now();
    const Message user({.id = makeTempId(kChatTempUser),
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

    // The history is the transcript before this turn's own message.
    ChatTurnRequest turn;
    turn.history = m_messages;
    turn.command = trimmed;
    turn.screenSnapshot = options.screenSnapshot;
    turn.attachments = options.attachments;
    turn.activeArtifactId = options.activeArtifactId;
    turn.activeArtifactFingerprint = options.activeArtifactFingerprint;
    turn.desktopContext = m_desktopContext;
    m_messages.append(user);
    notifyListeners();

    QPointer<ChatController> self(this);
    // Awaited at once: the body holds references to this frame.
    auto sending = settle([&]() -> QCoro::Task<bool> {
        Headers headers = co_await ChatService::turnHeaders(conversationIdReader());
        if (!self || m_isDisposed) {
            co_return false;
        }
        turn.conversationId = m_conversationId;
        QByteArray body = ChatService::turnBody(turn);

        // Named: GCC 12 may destroy a non-trivial temporary of a co_await expression twice.
        const TurnTexts texts{QStringLiteral("Failed to stream response: "), kChatSendFailed,
                              QStringLiteral("[ChatService] Error sending streamed message: "),
                              kChatReplyBroken, QStringLiteral("[ChatService] Stream error: ")};
        co_await openReplyStream(std::move(headers), std::move(body), texts);
        if (!self || m_isDisposed) {
            co_return false;
        }
        m_currentReplyId = placeholder.id();
        m_messages.append(placeholder);
        notifyListeners();
        subscribe(texts);
        leaveConnecting();
        co_return true;
    });
    const Settled<bool> sent = co_await std::move(sending);
    if (sent.value) {
        co_return *sent.value;
    }
    if (sent.failure) {
        if (!self || m_isDisposed) {
            co_return false;
        }
        const QString reason = chatDescribeError(sent.failure);
        if (m_suppressNextStreamError) {
            // Stopped by the user before the reply began: the stop already ended the turn.
            m_suppressNextStreamError = false;
            co_return false;
        }
        m_messages.removeIf([&](const Message& message) {
            return message.id() == user.id() || message.id() == placeholder.id();
        });
        m_retryRecord = RetryRecord{text, options};
        m_error = kChatSendFailed;
        debugPrint(lcStream(),
                   QStringLiteral("[ChatService] Error sending streamed message: ") + reason);
        finishStreaming(Phase::failed);
        notifyListeners();
    }
    co_return false;
}

QCoro::Task<void> ChatController::openReplyStream(Headers headers, QByteArray body, TurnTexts texts)
{
    cancelReplyStream();
    ChatReplyStream* stream = m_transport->postReply(headers, std::move(body));
    m_reply = stream;
    QPointer<ChatReplyStream> guard(stream);
    const auto refused = co_await stream->open();
    if (!guard || m_reply != stream) {
        throw std::runtime_error("The request was cancelled");
    }
    if (refused) {
        // Only for the log: the user is shown texts.failure.
        throw std::runtime_error(
            ChatService::refusalText(texts.refusedStatus, *refused).toStdString());
    }
}

void ChatController::subscribe(TurnTexts texts)
{
    ChatReplyStream* stream = m_reply;
    if (!stream) {
        return;
    }
    connect(stream, &ChatReplyStream::item, this,
            [this, stream](const ChatStreamFramer::Item& item) { onStreamItem(stream, item); });
    connect(stream, &ChatReplyStream::finished, this, [this, stream] {
        if (m_reply == stream) {
            finishStreaming(Phase::idle);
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

void ChatController::leaveConnecting()
{
    if (m_phase == Phase::connecting) {
        const int index = m_currentReplyId ? indexOf(*m_currentReplyId) : -1;
        const bool answering = index >= 0 && !m_messages.at(index).content().isEmpty();
        m_phase = answering ? Phase::answering : Phase::reasoning;
    }
    notifyListeners();
}

void ChatController::processStreamChunk(const QString& chunk)
{
    if (m_reply && m_currentReplyId) {
        m_reply->feed(chunk);
    }
}

void ChatController::onStreamItem(const ChatReplyStream* stream, const ChatStreamFramer::Item& item)
{
    if (m_reply != stream || !m_currentReplyId) {
        return;
    }
    const QString replyId = *m_currentReplyId;
    switch (item.kind) {
    case ChatStreamFramer::Item::Kind::done:
        finishStreaming(Phase::idle);
        return;
    case ChatStreamFramer::Item::Kind::overflow: {
        // A copy: a listener told of the end may start the next turn, which replaces them.
        const TurnTexts texts = m_streamTexts;
        failStreaming(texts, item.error);
        return;
    }
    case ChatStreamFramer::Item::Kind::malformed:
        debugPrint(lcStream(), QStringLiteral("[ChatService] Error parsing JSON: ") + item.error +
                                   QStringLiteral(", line: ") + item.line);
        return;
    case ChatStreamFramer::Item::Kind::event:
        try {
            processEvent(item.event, replyId);
        } catch (const std::exception& e) {
            debugPrint(lcStream(), QStringLiteral("[ChatService] Error parsing JSON: ") +
                                       QString::fromUtf8(e.what()) + QStringLiteral(", line: ") +
                                       QString::fromStdString(item.event.dump()));
        }
        return;
    }
}

void ChatController::failStreaming(const TurnTexts& texts, const QString& error)
{
    debugPrint(lcStream(), texts.streamErrorLog + error);
    m_error = texts.streamError;
    finishStreaming(Phase::failed);
}

void ChatController::cancelReplyStream()
{
    if (m_reply) {
        ChatReplyStream* stream = m_reply;
        m_reply = nullptr;
        stream->cancel();
        stream->deleteLater();
    }
}

void ChatController::finishStreaming(Phase phase)
{
    cancelReplyStream();
    m_phase = phase;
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
            debugPrint(
                lcStream(),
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

// ---- Stop, retry, edit ----

QCoro::Task<void> ChatController::stopGeneration()
{
    if (!isStreaming()) {
        co_return;
    }
    m_suppressNextStreamError = true;
    if (m_conversationId) {
        AsyncErrors::detach(ChatService::postStopRun(*m_conversationId));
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
            Json meta = chatMetadataJson(message);
            meta["stoppedByUser"] = true;
            replaceAt(i, message.copyWith(
                             {.metadata = JsonObject(std::move(meta)), .status = Status::Active}));
        }
        break;
    }
    m_workflowStatus.reset();
    finishStreaming(Phase::stopped);
}

QCoro::Task<void> ChatController::retry()
{
    if (m_retryRecord) {
        const RetryRecord record = *m_retryRecord;
        m_retryRecord.reset();
        (void)co_await sendMessageStreamed(record.text, record.options);
    } else if (m_conversationId) {
        co_await loadMessages();
    }
}

QCoro::Task<bool> ChatController::editAndResume(QString messageId, QString newText)
{
    const QString trimmed = newText.trimmed();
    if (trimmed.isEmpty() || isSending() || isStreaming() || !m_conversationId) {
        co_return false;
    }
    const QString conversationId = *m_conversationId;
    m_error.reset();
    // The pending cut is the edit's busy flag (isSending()): started before the listeners hear.
    auto pending = m_edit.run([&conversationId, &messageId] {
        return ConversationService::truncateMessages(conversationId, messageId);
    });
    notifyListeners();
    RequestOutcome<TruncateResult> outcome = co_await pending;
    if (outcome.dropped() || m_isDisposed) {
        co_return false;
    }
    if (outcome.failed()) {
        try {
            outcome.rethrow();
        } catch (const TruncateFailedException& e) {
            setError(e.message());
        } catch (...) {
            debugPrint(lcStream(), QStringLiteral("[ChatService] editAndResume truncate failed: ") +
                                       chatDescribeError(outcome.error()));
            setError(kChatEditFailed);
        }
        co_return false;
    }
    if (const int index = indexOf(messageId); index >= 0) {
        m_messages.remove(index, m_messages.size() - index);
    } else {
        const Timestamp boundary = outcome.value().boundaryCreatedAt;
        m_messages.removeIf(
            [&](const Message& message) { return message.createdAt() >= boundary; });
    }
    notifyListeners();
    ChatTurnOptions plain;
    const bool started = co_await sendMessageStreamed(trimmed, std::move(plain));
    co_return started;
}

// ---- Interrupt answers ----

QCoro::Task<bool> ChatController::postInterruptAnswer(QByteArray body,
                                                      std::function<void()> onAccepted)
{
    m_phase = Phase::connecting;
    m_error.reset();
    m_suppressNextStreamError = false;
    m_workflowStatus = QStringLiteral("Processing...");
    resetTurnState();
    const Message placeholder = buildReplyPlaceholder();
    m_currentReplyId = placeholder.id();
    m_messages.append(placeholder);
    notifyListeners();

    const TurnTexts texts{
        QStringLiteral("Failed to stream interrupt response: "), kChatAnswerFailed,
        QStringLiteral("[ChatService] Error sending interrupt response: "), kChatReplyBroken,
        QStringLiteral("[ChatService] Interrupt response stream error: ")};
    QPointer<ChatController> self(this);
    // Awaited at once: the body holds references to this frame.
    auto sending = settle([&]() -> QCoro::Task<bool> {
        Headers headers = co_await ChatService::turnHeaders(conversationIdReader());
        if (!self || m_isDisposed) {
            co_return false;
        }
        debugPrint(lcStream(), QStringLiteral("[ChatService] Sending interrupt response to ") +
                                   ChatService::respondUrl()
                                       .adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment |
                                                 QUrl::RemoveUserInfo)
                                       .toString() +
                                   QStringLiteral(" with empty history"));
        co_await openReplyStream(std::move(headers), std::move(body), texts);
        if (!self || m_isDisposed) {
            co_return false;
        }
        if (onAccepted) {
            onAccepted();
        }
        notifyListeners();
        subscribe(texts);
        leaveConnecting();
        co_return true;
    });
    const Settled<bool> sent = co_await std::move(sending);
    if (sent.value) {
        co_return *sent.value;
    }
    if (sent.failure) {
        if (!self || m_isDisposed) {
            co_return false;
        }
        const QString reason = chatDescribeError(sent.failure);
        if (m_suppressNextStreamError) {
            m_suppressNextStreamError = false;
            co_return false;
        }
        m_messages.removeIf(
            [&](const Message& message) { return message.id() == placeholder.id(); });
        m_error = texts.failure;
        debugPrint(lcStream(), texts.failureLog + reason);
        finishStreaming(Phase::failed);
        notifyListeners();
    }
    co_return false;
}
