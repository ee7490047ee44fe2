#pragma once

#include "models/message.h"
#include "services/net/request_scope.h"
#include "services/rest/chat/chat_service.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>
#include <qcorotask.h>

#include <memory>
#include <optional>

class ChatHelperHost;
class QTimer;

// The two polls of a chat controller that keep a conversation current when its reply stream alone
// cannot: the run-status poll (a run still active on the server while no stream is open shows a
// "Thinking..." placeholder until the server says it is over, then the page reloads) and the
// result poll (progress messages of work that finishes after the stream, above all broadcasts,
// refreshed until one reports completion or a time limit passes).
//
// Owned by its chat (a ChatController, seen as its ChatHelperHost) and destroyed with it. Every
// await is followed by a check that the chat still exists and is not disposed; a tick of a poll
// that was stopped or replaced while it waited ends without touching anything. UI thread only.
class ChatRunPolling final {
public:
    static constexpr int kRunStatusIntervalMs = 2500;
    static constexpr int kRunStatusTimeoutMs = ChatService::kRunStatusTimeoutMs;
    static constexpr qint64 kDefaultPollIntervalMs = 5000;
    static constexpr qint64 kDefaultPollMaxDurationMs = 300000;

    // Only stores the chat; calls nothing on it.
    explicit ChatRunPolling(ChatHelperHost& chat);
    ~ChatRunPolling();
    ChatRunPolling(const ChatRunPolling&) = delete;
    ChatRunPolling& operator=(const ChatRunPolling&) = delete;

    // After a load: when the server reports the conversation's run active, shows the rehydrate
    // placeholder with "Thinking..." and starts the run-status poll. Never throws.
    QCoro::Task<void> checkRunStatusAndRehydrate();
    // ChatService::fetchRunStatus() through the chat's transport. Never throws.
    [[nodiscard]] QCoro::Task<std::optional<bool>> fetchRunStatus(QString conversationId);
    void startRunStatusPoll(const QString& conversationId);
    // True when a poll was running.
    bool stopRunStatusPoll();
    [[nodiscard]] bool isRunStatusPolling() const;

    // Starts the result poll of a poll instruction ("conversationId", "interval", "maxDuration",
    // "reason"); an instruction without a conversation id starts nothing. Stops a running one
    // first.
    void startResultPoll(const nlohmann::ordered_json& instruction);
    // Clears the polling status (notifying) when one was shown.
    void stopResultPoll();
    [[nodiscard]] bool isResultPolling() const;
    // The running result poll's period; nothing when none runs.
    [[nodiscard]] std::optional<int> resultPollIntervalMs() const;
    // Starts the broadcast poll when a loaded progress message of a broadcast is unfinished.
    void resumeBroadcastPollingIfNeeded(const QList<Message>& loaded);

    // The placeholder shown while a run is active without a stream.
    [[nodiscard]] Message buildRehydratePlaceholder(const QString& conversationId) const;
    // Whether a progress message's content reports the end of its work.
    [[nodiscard]] static bool reportsCompletion(const QString& content);

private:
    QCoro::Task<void> runStatusTick(QString conversationId, quint64 generation);
    QCoro::Task<void> resultPollTick(quint64 generation);

    ChatHelperHost& m_chat;

    std::unique_ptr<QTimer> m_runStatusTimer;
    quint64 m_runStatusGeneration = 0;
    // A tick whose request outlasts the period makes the next ticks skip, not overlap it.
    bool m_runStatusTickInFlight = false;

    struct ResultPoll {
        QString conversationId;
        qint64 maxDurationMs = kDefaultPollMaxDurationMs;
        qint64 startedAtMs = 0;
        // Message id -> content as last seen.
        QHash<QString, QString> snapshot;
        bool firstTick = true;
        bool tickInFlight = false;
    };
    std::unique_ptr<QTimer> m_resultTimer;
    std::optional<ResultPoll> m_resultPoll;
    quint64 m_resultGeneration = 0;
    // The result poll's loads; destroying the polling drops the one in flight.
    RequestScope m_requests;
};
