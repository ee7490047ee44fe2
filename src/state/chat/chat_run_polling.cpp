#include "state/chat/chat_run_polling.h"

#include "services/rest/chat/chat_service.h"
#include "services/rest/chat/conversation_service.h"
#include "state/chat/chat_controller_json.h"
#include "state/chat/chat_helper_host.h"
#include "utils/async_errors.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/json_read.h"
#include "utils/log_categories.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <climits>
#include <exception>

namespace {

using Json = nlohmann::ordered_json;

// `chat` guards `host`: the host is read only while its object lives.
bool chatPollingAlive(const QPointer<QObject>& chat, const ChatHelperHost& host)
{
    return chat && !host.isDisposed();
}

const QRegularExpression& completionPattern()
{
    static const QRegularExpression kPattern(QStringLiteral("Completed|Failed|Partial"));
    return kPattern;
}

QString pollingStatusFor(const QString& reason)
{
    if (reason.contains(QLatin1String("broadcast"))) {
        return QStringLiteral("Waiting for broadcast results...");
    }
    if (reason.contains(QLatin1String("email"))) {
        return QStringLiteral("Waiting for email delivery...");
    }
    return QStringLiteral("Waiting for results...");
}

int indexOfId(const QList<Message>& messages, const QString& id)
{
    for (int i = 0; i < messages.size(); ++i) {
        if (messages[i].id() == id) {
            return i;
        }
    }
    return -1;
}

} // namespace

ChatRunPolling::ChatRunPolling(ChatHelperHost& chat)
    : m_chat(chat)
{
}

ChatRunPolling::~ChatRunPolling() = default;

QCoro::Task<void> ChatRunPolling::checkRunStatusAndRehydrate()
{
    if (!m_chat.conversationId() || m_chat.isDisposed() || m_chat.isStreaming()) {
        co_return;
    }
    const QString id = *m_chat.conversationId();
    const QPointer<QObject> chat(m_chat.lifetime());
    const std::optional<bool> active = co_await fetchRunStatus(id);
    if (!chatPollingAlive(chat, m_chat) || active != true || m_chat.conversationId() != id) {
        co_return;
    }
    m_chat.setPhase(ChatPhase::reasoning);
    m_chat.setWorkflowStatus(QStringLiteral("Thinking..."));
    QList<Message> messages = m_chat.transcript();
    messages.append(buildRehydratePlaceholder(id));
    m_chat.setTranscript(std::move(messages));
    m_chat.notifyListeners();
    startRunStatusPoll(id);
}

QCoro::Task<std::optional<bool>> ChatRunPolling::fetchRunStatus(QString conversationId)
{
    const std::optional<bool> active =
        co_await m_chat.transport().fetchRunStatus(std::move(conversationId));
    co_return active;
}

void ChatRunPolling::startRunStatusPoll(const QString& conversationId)
{
    stopRunStatusPoll();
    const quint64 generation = ++m_runStatusGeneration;
    m_runStatusTimer = std::make_unique<QTimer>();
    m_runStatusTimer->setInterval(kRunStatusIntervalMs);
    QObject::connect(m_runStatusTimer.get(), &QTimer::timeout, m_runStatusTimer.get(),
                     [this, conversationId, generation] {
                         AsyncErrors::detach(runStatusTick(conversationId, generation));
                     });
    m_runStatusTimer->start();
}

bool ChatRunPolling::stopRunStatusPoll()
{
    if (!m_runStatusTimer) {
        return false;
    }
    // Deleted later: a tick may be running inside the timer's own timeout().
    m_runStatusTimer->stop();
    m_runStatusTimer.release()->deleteLater();
    ++m_runStatusGeneration;
    m_runStatusTickInFlight = false;
    return true;
}

bool ChatRunPolling::isRunStatusPolling() const
{
    return m_runStatusTimer != nullptr;
}

QCoro::Task<void> ChatRunPolling::runStatusTick(QString conversationId, quint64 generation)
{
    if (m_chat.isDisposed()) {
        stopRunStatusPoll();
        co_return;
    }
    if (m_runStatusTickInFlight) {
        co_return;
    }
    m_runStatusTickInFlight = true;
    const QPointer<QObject> chat(m_chat.lifetime());
    const std::optional<bool> active = co_await fetchRunStatus(conversationId);
    if (!chat) {
        co_return;
    }
    // A tick that outlived its poll (finished run, new turn) must not touch the state a newer
    // poll or turn owns; stopping the poll cleared the in-flight mark.
    if (generation != m_runStatusGeneration) {
        co_return;
    }
    m_runStatusTickInFlight = false;
    if (m_chat.isDisposed() || m_chat.conversationId() != conversationId) {
        stopRunStatusPoll();
        co_return;
    }
    if (active != false) {
        co_return;
    }
    stopRunStatusPoll();
    m_chat.removeEmptyPendingAiPlaceholders();
    m_chat.setWorkflowStatus(std::nullopt);
    m_chat.setPhase(ChatPhase::idle);
    co_await m_chat.loadMessages();
}

Message ChatRunPolling::buildRehydratePlaceholder(const QString& conversationId) const
{
    const Timestamp now = Timestamp::now();
    Message::Fields fields;
    fields.id = m_chat.makeTempId(QStringLiteral("temp-rehydrate-"));
    fields.conversationId = conversationId;
    fields.content = QString();
    fields.type = MessageType::Text;
    fields.direction = MessageDirection::Inbound;
    fields.metadata = JsonObject(Json{{"role", "assistant"}});
    fields.status = Status::Pending;
    fields.createdAt = now;
    fields.updatedAt = now;
    return Message(std::move(fields));
}

bool ChatRunPolling::reportsCompletion(const QString& content)
{
    return completionPattern().match(content).hasMatch();
}

void ChatRunPolling::startResultPoll(const nlohmann::ordered_json& instruction)
{
    stopResultPoll();
    const std::optional<QString> conversationId =
        JsonRead::lenientText(instruction, "conversationId");
    if (!conversationId) {
        return;
    }
    qint64 interval =
        JsonRead::lenientInt(instruction, "interval").value_or(kDefaultPollIntervalMs);
    // A period of 0 or less would tick without pause against the service.
    if (interval <= 0) {
        interval = kDefaultPollIntervalMs;
    }
    const qint64 maxDuration =
        JsonRead::lenientInt(instruction, "maxDuration").value_or(kDefaultPollMaxDurationMs);
    const QString reason = JsonRead::lenientText(instruction, "reason").value_or(QString());

    ResultPoll poll;
    poll.conversationId = *conversationId;
    poll.maxDurationMs = maxDuration;
    poll.startedAtMs = Clock::nowMillis();
    for (const Message& message : m_chat.transcript()) {
        poll.snapshot.insert(message.id(), message.content());
    }
    m_resultPoll = std::move(poll);
    const quint64 generation = ++m_resultGeneration;
    m_chat.setPollingStatus(pollingStatusFor(reason));

    m_resultTimer = std::make_unique<QTimer>();
    m_resultTimer->setInterval(static_cast<int>(qMin<qint64>(interval, INT_MAX)));
    QObject::connect(m_resultTimer.get(), &QTimer::timeout, m_resultTimer.get(),
                     [this, generation] { AsyncErrors::detach(resultPollTick(generation)); });
    m_resultTimer->start();
}

void ChatRunPolling::stopResultPoll()
{
    if (m_resultTimer) {
        m_resultTimer->stop();
        m_resultTimer.release()->deleteLater();
    }
    m_resultPoll.reset();
    ++m_resultGeneration;
    if (m_chat.pollingStatus()) {
        m_chat.setPollingStatus(std::nullopt);
    }
}

bool ChatRunPolling::isResultPolling() const
{
    return m_resultPoll.has_value();
}

std::optional<int> ChatRunPolling::resultPollIntervalMs() const
{
    if (!m_resultTimer) {
        return std::nullopt;
    }
    return m_resultTimer->interval();
}

QCoro::Task<void> ChatRunPolling::resultPollTick(quint64 generation)
{
    if (!m_resultPoll || m_resultPoll->tickInFlight || m_chat.isDisposed()) {
        co_return;
    }
    m_resultPoll->tickInFlight = true;
    const QPointer<QObject> chat(m_chat.lifetime());
    try {
        if (Clock::nowMillis() - m_resultPoll->startedAtMs > m_resultPoll->maxDurationMs) {
            stopResultPoll();
            co_return;
        }
        const QString id = m_resultPoll->conversationId;
        auto pending =
            m_requests.run([&id] { return ConversationService::getConversationById(id); });
        RequestOutcome<std::optional<Conversation>> outcome = co_await pending;
        if (outcome.dropped() || !chatPollingAlive(chat, m_chat) ||
            generation != m_resultGeneration || !m_resultPoll) {
            co_return;
        }
        if (outcome.failed()) {
            outcome.rethrow();
        }
        const std::optional<Conversation>& conversation = outcome.value();
        if (!conversation || !conversation->messages()) {
            m_resultPoll->tickInFlight = false;
            co_return;
        }
        const bool firstTick = m_resultPoll->firstTick;
        bool changed = false;
        for (const Message& fetched : *conversation->messages()) {
            if (fetched.id().isEmpty() || fetched.content().isEmpty() ||
                !ChatControllerJson::chatIsBroadcastProgress(fetched)) {
                continue;
            }
            const auto seen = m_resultPoll->snapshot.constFind(fetched.id());
            const bool isNew = seen == m_resultPoll->snapshot.constEnd();
            const bool isChanged = !isNew && *seen != fetched.content();
            m_resultPoll->snapshot.insert(fetched.id(), fetched.content());
            if ((isNew || isChanged) && !m_chat.isStreaming()) {
                QList<Message> messages = m_chat.transcript();
                const int index = indexOfId(messages, fetched.id());
                if (index >= 0) {
                    Message::Changes changes;
                    changes.content = fetched.content();
                    changes.updatedAt = fetched.updatedAt();
                    changes.metadata =
                        fetched.metadata() ? fetched.metadata() : messages[index].metadata();
                    messages[index] = messages[index].copyWith(changes);
                    m_chat.setTranscript(std::move(messages));
                } else {
                    messages.append(fetched);
                    m_chat.setNormalizedMessages(std::move(messages));
                }
                changed = true;
            }
            if ((firstTick || isNew || isChanged) && reportsCompletion(fetched.content())) {
                stopResultPoll();
                if (changed) {
                    m_chat.notifyListeners();
                }
                if (!m_chat.isStreaming() && m_chat.conversationId()) {
                    ChatLoadOptions options;
                    options.skipIfStreaming = true;
                    AsyncErrors::detach(m_chat.loadMessages(options));
                }
                co_return;
            }
        }
        if (changed) {
            m_chat.notifyListeners();
        }
        m_resultPoll->firstTick = false;
    } catch (const std::exception& error) {
        if (!chatPollingAlive(chat, m_chat)) {
            co_return;
        }
        debugPrint(lcChat(), QStringLiteral("[ChatService] ") + QStringLiteral("Polling error: ") +
                                 QString::fromUtf8(error.what()));
    }
    if (generation == m_resultGeneration && m_resultPoll) {
        m_resultPoll->tickInFlight = false;
    }
}

void ChatRunPolling::resumeBroadcastPollingIfNeeded(const QList<Message>& loaded)
{
    if (!m_chat.conversationId()) {
        return;
    }
    for (const Message& message : loaded) {
        const QString& content = message.content();
        if (ChatControllerJson::chatIsBroadcastProgress(message) &&
            !content.contains(QLatin1String("Completed")) &&
            !content.contains(QLatin1String("Failed")) &&
            !content.contains(QLatin1String("Partial"))) {
            Json instruction = Json::object();
            instruction["conversationId"] = m_chat.conversationId()->toStdString();
            instruction["interval"] = kDefaultPollIntervalMs;
            instruction["maxDuration"] = kDefaultPollMaxDurationMs;
            instruction["reason"] = "broadcast_pending";
            startResultPoll(instruction);
            return;
        }
    }
}
