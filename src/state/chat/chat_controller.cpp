#include "state/chat/chat_controller.h"

#include "services/rest/chat/conversation_service.h"
#include "services/streams/chat_reply_stream.h"
#include "state/chat/chat_controller_json.h"
#include "state/chat/chat_interrupt_responder.h"
#include "state/chat/chat_run_polling.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QTimer>

// The controller's state, opening and loading. Turns, the stream, stop and edit are in
// chat_controller_turns.cpp; the stream's events in chat_controller_events.cpp.

namespace {

using namespace ChatControllerJson;

constexpr std::chrono::milliseconds kReasoningNotifyWindow{80};

// What the user reads; the technical cause goes to the log only.
const QString kChatLoadFailed =
    QStringLiteral("I couldn't load this conversation. Please try again.");

} // namespace

ChatController::ChatController(QObject* parent)
    : ChatController(Inputs{}, parent)
{
}

ChatController::ChatController(Inputs inputs, QObject* parent)
    : LiveChat(parent)
    , m_desktopContext(std::move(inputs.desktopContext))
    , m_reasoningNotifyTimer(new QTimer(this))
    , m_transport(inputs.transport ? std::move(inputs.transport) : std::make_unique<ChatService>())
{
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

ChatController::~ChatController()
{
    // Everything that the cancels below resume finds the controller disposed, with all its
    // members still there, and returns.
    dispose();
}

void ChatController::dispose()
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
    m_firstLoads.cancelAll();
    m_loads.cancelAll();
    m_olderLoad.cancel();
    m_edit.cancel();
}

void ChatController::notifyListeners()
{
    if (!m_isDisposed) {
        Q_EMIT changed();
    }
}

std::optional<QString> ChatController::currentUserId() const
{
    return ChatService::currentUserId();
}

// ---- State setters ----

void ChatController::setPhase(Phase phase)
{
    m_phase = phase;
    notifyListeners();
}

void ChatController::setWorkflowStatus(std::optional<QString> status)
{
    m_workflowStatus = std::move(status);
    notifyListeners();
}

void ChatController::setPollingStatus(std::optional<QString> status)
{
    m_pollingStatus = std::move(status);
    notifyListeners();
}

void ChatController::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    notifyListeners();
}

void ChatController::seedScreenSnapshot(std::optional<ScreenSnapshot> snapshot)
{
    m_screenSnapshot = std::move(snapshot);
    notifyListeners();
}

void ChatController::setPendingResolution(const QString& interruptId, JsonObject resolution)
{
    m_pendingResolutions.insert(interruptId, std::move(resolution));
}

void ChatController::setTranscript(QList<Message> messages)
{
    m_messages = std::move(messages);
}

int ChatController::indexOf(const QString& id) const
{
    for (int i = 0; i < m_messages.size(); ++i) {
        if (m_messages.at(i).id() == id) {
            return i;
        }
    }
    return -1;
}

void ChatController::replaceAt(int index, Message message)
{
    m_messages.replace(index, std::move(message));
}

QString ChatController::makeTempId(const QString& prefix) const
{
    qint64 millis = Clock::nowMillis();
    while (indexOf(prefix + QString::number(millis)) >= 0) {
        ++millis;
    }
    return prefix + QString::number(millis);
}

std::function<std::optional<QString>()> ChatController::conversationIdReader()
{
    return [self = QPointer<ChatController>(this)]() -> std::optional<QString> {
        if (!self || self->m_isDisposed) {
            return std::nullopt;
        }
        return self->m_conversationId;
    };
}

// ---- Normalisation ----

bool ChatController::isBroadcastProgress(const Message& message)
{
    return chatIsBroadcastProgress(message);
}

bool ChatController::isSynthesisAck(const Message& message)
{
    if (chatMetadataText(message, "type") == QStringLiteral("interrupt")) {
        return false;
    }
    return message.role() == QLatin1String("assistant") && !isBroadcastProgress(message) &&
           message.messageType() != QStringLiteral("interrupt");
}

QList<Message> ChatController::applyBroadcastOrdering(QList<Message> messages)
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

QList<Message> ChatController::processInterrupts(const QList<Message>& messages)
{
    QList<Message> out;
    out.reserve(messages.size());
    const qint64 nowMillis = Clock::nowMillis();
    for (const Message& message : messages) {
        if (chatMetadataText(message, "type") != QStringLiteral("interrupt")) {
            out.append(message);
            continue;
        }
        const Json& metadata = message.metadata()->json();
        const QString interruptId = chatTextAt(metadata, "interruptId").value_or(message.id());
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

void ChatController::setNormalizedMessages(QList<Message> messages)
{
    m_messages = applyBroadcastOrdering(processInterrupts(messages));
}

void ChatController::removeEmptyPendingAiPlaceholders()
{
    m_messages.removeIf([](const Message& message) {
        return message.status() == Status::Pending && message.content().isEmpty() &&
               message.reasoning().value_or(QString()).isEmpty() &&
               chatMetadataText(message, "type") != QStringLiteral("interrupt");
    });
}

// ---- Opening, resetting and loading ----

QCoro::Task<void> ChatController::initializeConversation(QString conversationId)
{
    m_conversationId = conversationId;
    m_retryRecord.reset();
    m_pendingResolutions.clear();
    m_reasoning.clearSegments();
    cancelReasoningNotifyThrottle();
    if (stopRunStatusPoll()) {
        m_phase = Phase::idle;
        m_workflowStatus.reset();
        removeEmptyPendingAiPlaceholders();
    }
    if (!isStreaming()) {
        // How the last conversation's turn ended says nothing of this one.
        m_phase = Phase::idle;
    }
    QPointer<ChatController> self(this);
    co_await loadMessages({.includeArtifacts = true});
    if (!self || m_isDisposed) {
        co_return;
    }
    co_await m_polling->checkRunStatusAndRehydrate();
}

void ChatController::initializeNewChat()
{
    if (stopRunStatusPoll()) {
        m_phase = Phase::idle;
        m_workflowStatus.reset();
    }
    if (!isStreaming()) {
        m_phase = Phase::idle;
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

QCoro::Task<void> ChatController::loadMessages(LoadOptions options)
{
    if (!m_conversationId) {
        co_return;
    }
    const QString id = *m_conversationId;
    // A load that begins with an empty transcript shows as loading until it ends.
    const bool setsLoading = m_messages.isEmpty();
    RequestScope& scope = setsLoading ? m_firstLoads : m_loads;
    m_error.reset();
    const ConversationByIdOptions request{.page = 1,
                                          .limit = kPageSize,
                                          .includeArtifacts = options.includeArtifacts,
                                          .suppressErrorToast = true};
    // Started before the listeners hear of it: the pending load is what isLoading() reads.
    auto pending = scope.run(
        [&id, &request] { return ConversationService::getConversationById(id, request); });
    notifyListeners();
    RequestOutcome<std::optional<Conversation>> outcome = co_await pending;
    if (outcome.dropped() || m_isDisposed) {
        co_return;
    }
    // A load of a conversation left meanwhile must not fill the one now open.
    const bool stale = m_conversationId != id;
    if (stale || (options.skipIfStreaming && isStreaming() && !outcome.failed())) {
        if (setsLoading) {
            notifyListeners();
        }
        co_return;
    }
    if (outcome.failed()) {
        try {
            outcome.rethrow();
        } catch (const ConversationNotFoundException& e) {
            debugPrint(lcStream(),
                       QStringLiteral("[ChatService] Conversation not found (stale ID): ") +
                           e.text());
            m_error = QString::fromLatin1(kSessionNotFound);
        } catch (...) {
            debugPrint(lcStream(), QStringLiteral("[ChatService] Error loading messages: ") +
                                       chatDescribeError(outcome.error()));
            m_error = kChatLoadFailed;
        }
    } else if (const std::optional<Conversation>& conversation = outcome.value();
               !conversation || !conversation->messages()) {
        debugPrint(lcStream(),
                   QStringLiteral("[ChatService] Conversation not found or unreadable: ") + id);
        m_error = kChatLoadFailed;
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
    notifyListeners();
}

QCoro::Task<bool> ChatController::loadOlderMessages()
{
    if (!m_conversationId || !m_hasMoreMessages || m_olderLoad.isPending()) {
        co_return false;
    }
    const QString id = *m_conversationId;
    const int page = m_currentPage + 1;
    const ConversationByIdOptions request{.page = page, .limit = kPageSize};
    auto pending = m_olderLoad.run(
        [&id, &request] { return ConversationService::getConversationById(id, request); });
    notifyListeners();
    RequestOutcome<std::optional<Conversation>> outcome = co_await pending;
    if (outcome.dropped() || m_isDisposed) {
        co_return false;
    }
    bool added = false;
    if (outcome.failed()) {
        debugPrint(lcStream(), QStringLiteral("[ChatService] Error loading older messages: ") +
                                   chatDescribeError(outcome.error()));
    } else {
        const std::optional<Conversation>& conversation = outcome.value();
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
    }
    notifyListeners();
    co_return added;
}

// ---- Interrupt answers ----

QCoro::Task<bool> ChatController::sendInterruptResponse(QString interruptId, QString action,
                                                        InterruptAnswer answer)
{
    const bool started = co_await m_responder->sendInterruptResponse(
        std::move(interruptId), std::move(action), std::move(answer));
    co_return started;
}

QCoro::Task<bool> ChatController::sendQuestionResponse(QString interruptId,
                                                       std::optional<bool> confirmed,
                                                       std::optional<QString> freeText,
                                                       QStringList selectedValues)
{
    const bool started = co_await m_responder->sendQuestionResponse(
        std::move(interruptId), confirmed, std::move(freeText), std::move(selectedValues));
    co_return started;
}

QCoro::Task<bool> ChatController::finalizeStrategyDraft(QString interruptId,
                                                        std::optional<QString> name,
                                                        std::optional<QString> narrative)
{
    const bool started = co_await m_responder->finalizeStrategyDraft(
        std::move(interruptId), std::move(name), std::move(narrative));
    co_return started;
}

QCoro::Task<bool> ChatController::refineStrategyDraft(QString interruptId, QString instructions)
{
    const bool started =
        co_await m_responder->refineStrategyDraft(std::move(interruptId), std::move(instructions));
    co_return started;
}

// ---- Polling ----

void ChatController::stopResultPoll()
{
    m_polling->stopResultPoll();
}

bool ChatController::stopRunStatusPoll()
{
    return m_polling->stopRunStatusPoll();
}

void ChatController::startResultPoll(const Json& instruction)
{
    m_polling->startResultPoll(instruction);
}

void ChatController::resumeBroadcastPollingIfNeeded(const QList<Message>& loaded)
{
    m_polling->resumeBroadcastPollingIfNeeded(loaded);
}
