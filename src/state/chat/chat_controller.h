#pragma once

#include "models/artifact_pre_open_signal.h"
#include "models/bound_artifact.h"
#include "models/json_object.h"
#include "models/message.h"
#include "models/screen_snapshot.h"
#include "models/setup_session_context.h"
#include "services/net/request_scope.h"
#include "services/rest/chat/chat_interrupt_answer.h"
#include "services/rest/chat/chat_service.h"
#include "services/streams/chat_stream_framer.h"
#include "state/chat/chat_artifact_capture.h"
#include "state/chat/chat_helper_host.h"
#include "state/chat/chat_phase.h"
#include "state/chat/chat_reasoning_tracker.h"
#include "state/chat/chat_turn_options.h"
#include "state/chat/live_chat.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>
#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ChatInterruptResponder;
class ChatReplyStream;
class ChatRunPolling;
class QTimer;

// The controller of one open conversation: the transcript, the phase of the running turn, its
// reply stream and polls. Not shared: every chat surface gets its own (built by whoever builds the
// surface) and destroys it with the surface. Every change ends in changed(); after dispose()
// (also run by the destructor) nothing is emitted any more.
//
// Lifetime: owns its requests. Destroying it (or dispose()) aborts the reply stream, stops the
// polls and timers and drops the loads still under way: none of them resumes into the controller,
// and nothing is announced after. The stop of a server run already posted goes on (it is not
// the controller's). UI thread only.
//
// Controls that follow the chat live see it as a LiveChat; its run polling and interrupt
// responder see it as their ChatHelperHost.
class ChatController final : public LiveChat, public ChatHelperHost {
    Q_OBJECT
public:
    // Where the running turn stands, or how the last one ended.
    using Phase = ChatPhase;

    struct Inputs {
        // The requests of the chat; default: a transport of its own.
        std::unique_ptr<ChatService> transport = {};
        // The desktop context sent with each turn (read when its body is made); default: none.
        std::function<std::optional<nlohmann::ordered_json>()> desktopContext = {};
    };

    using TurnOptions = ChatTurnOptions;
    using LoadOptions = ChatLoadOptions;
    using InterruptAnswer = ChatInterruptAnswer;
    using Headers = ChatService::Headers;

    static constexpr int kPageSize = 50;
    // The error text of a conversation the service reports as not existing: a signal for the
    // surfaces that treat the conversation as gone, not a sentence to show.
    static constexpr auto kSessionNotFound = "session_not_found";
    // A pending interrupt older than this shows as expired.
    static constexpr qint64 kInterruptLifetimeMillis = 3600000;

    explicit ChatController(QObject* parent = nullptr);
    explicit ChatController(Inputs inputs, QObject* parent = nullptr);
    ~ChatController() override;

    // ---- The state the screens read ----

    [[nodiscard]] Phase phase() const { return m_phase; }
    // A copy; only the controller changes the transcript.
    [[nodiscard]] QList<Message> messages() const override { return m_messages; }
    // A first load is running (one that began with an empty transcript).
    [[nodiscard]] bool isLoading() const override { return !m_firstLoads.isIdle(); }
    // A request of a turn, an answer or an edit is being set up.
    [[nodiscard]] bool isSending() const override
    {
        return m_phase == Phase::connecting || m_edit.isPending();
    }
    // A reply is being received, or a run is known to be active on the server.
    [[nodiscard]] bool isStreaming() const override
    {
        return m_phase == Phase::connecting || m_phase == Phase::reasoning ||
               m_phase == Phase::answering;
    }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<QString>& conversationId() const override
    {
        return m_conversationId;
    }
    [[nodiscard]] const std::optional<QString>& conversationTitle() const
    {
        return m_conversationTitle;
    }
    [[nodiscard]] const std::optional<ScreenSnapshot>& screenSnapshot() const
    {
        return m_screenSnapshot;
    }
    [[nodiscard]] const std::optional<SetupSessionContext>& setupSessionContext() const
    {
        return m_setupSessionContext;
    }
    [[nodiscard]] const QList<BoundArtifact>& openArtifacts() const { return m_openArtifacts; }
    [[nodiscard]] const std::optional<QString>& workflowStatus() const { return m_workflowStatus; }
    [[nodiscard]] const std::optional<QString>& pollingStatus() const override
    {
        return m_pollingStatus;
    }
    [[nodiscard]] bool hasMoreMessages() const { return m_hasMoreMessages; }
    [[nodiscard]] bool isLoadingOlder() const { return m_olderLoad.isPending(); }
    // The artifacts of the latest announcement of this turn (artifactsArrived()).
    [[nodiscard]] const QList<BoundArtifact>& arrivedArtifacts() const { return m_arrived; }
    [[nodiscard]] const std::optional<ArtifactPreOpenSignal>& artifactPreOpen() const
    {
        return m_preOpen;
    }
    // The signed-in user, for telling the user's own messages from the team's.
    [[nodiscard]] std::optional<QString> currentUserId() const;

    // ---- What the screens ask ----

    // Opens an existing conversation: forgets the last turn's state, stops a run-status poll,
    // loads page 1 with artifacts, then checks whether a run is still active. A reply stream or
    // result poll already running is not touched.
    QCoro::Task<void> initializeConversation(QString conversationId);
    // Resets for a new conversation (no id until the first reply names one).
    void initializeNewChat();
    void seedScreenSnapshot(std::optional<ScreenSnapshot> snapshot);

    // Page 1 (limit 50). Never throws: failures end in error().
    QCoro::Task<void> loadMessages(LoadOptions options = {}) override;
    // Prepends the previous page; true when it added messages. Never throws.
    QCoro::Task<bool> loadOlderMessages();

    // A turn of the user. True when the reply stream started; false when the turn was refused
    // (nothing to send, or a turn or answer already running) or failed (error() tells).
    QCoro::Task<bool> sendMessage(QString text, TurnOptions options = {}) override;
    QCoro::Task<bool> sendMessageStreamed(QString text, TurnOptions options = {});

    // Interrupt answers; true when the reply stream started.
    QCoro::Task<bool> sendInterruptResponse(QString interruptId, QString action,
                                            InterruptAnswer answer = {});
    QCoro::Task<bool> sendQuestionResponse(QString interruptId, std::optional<bool> confirmed,
                                           std::optional<QString> freeText,
                                           QStringList selectedValues);
    QCoro::Task<bool> finalizeStrategyDraft(QString interruptId, std::optional<QString> name = {},
                                            std::optional<QString> narrative = {});
    QCoro::Task<bool> refineStrategyDraft(QString interruptId, QString instructions);

    // Stops the reply (and the server's run); only while streaming. Never fails visibly.
    QCoro::Task<void> stopGeneration() override;
    // Resends the last failed turn, else reloads the conversation.
    QCoro::Task<void> retry();
    // Cuts the history at the user's message and sends the new text as a new turn. True when the
    // new reply stream started.
    QCoro::Task<bool> editAndResume(QString messageId, QString newText);

    // Cancels the stream, the polls, the loads and the timers; later notifications are dropped.
    void dispose();
    [[nodiscard]] bool isDisposed() const override { return m_isDisposed; }
    // Emits changed() unless disposed.
    void notifyListeners() override;

    // Normalisation rules.
    [[nodiscard]] static bool isBroadcastProgress(const Message& message);
    [[nodiscard]] static bool isSynthesisAck(const Message& message);
    // Moves each broadcast progress message below the assistant acknowledgements right after it.
    [[nodiscard]] static QList<Message> applyBroadcastOrdering(QList<Message> messages);

    // ---- For the controller's helpers (ChatHelperHost: polling, interrupt answers) and tests;
    // not for screens.

    [[nodiscard]] QObject* lifetime() override { return this; }
    [[nodiscard]] ChatService& transport() override { return *m_transport; }
    [[nodiscard]] const QList<Message>& transcript() const override { return m_messages; }
    // These three change the transcript without notifying.
    void setTranscript(QList<Message> messages) override;
    // Resolves interrupts (pending answers, expiry) and orders broadcast progress.
    void setNormalizedMessages(QList<Message> messages) override;
    // Removes every PENDING message with neither content nor reasoning that is no interrupt.
    void removeEmptyPendingAiPlaceholders() override;

    // Each stores and notifies. The phase is the turn's own; the run-status poll sets it for a
    // run that goes on without a stream.
    void setPhase(Phase phase) override;
    void setWorkflowStatus(std::optional<QString> status) override;
    void setPollingStatus(std::optional<QString> status) override;
    void setError(std::optional<QString> error) override;

    // Stops the result poll (every turn and answer does first).
    void stopResultPoll() override;

    // Kept until a load sees the interrupt settled on the server.
    void setPendingResolution(const QString& interruptId, JsonObject resolution) override;
    // prefix + epoch milliseconds, moved on by a millisecond while the transcript already holds
    // that id (two events of one chunk arrive within one millisecond).
    [[nodiscard]] QString makeTempId(const QString& prefix) const override;
    [[nodiscard]] const std::optional<QString>& currentReplyId() const { return m_currentReplyId; }

    // Frames decoded text of the open reply stream and applies its events to the current reply,
    // as every chunk of the stream is; an unfinished last line waits for the next call. Does
    // nothing while no reply stream is open.
    void processStreamChunk(const QString& chunk);

    // The shared part of every interrupt answer: the turn's phase, a reply placeholder shown at
    // once, the POST of `body` and the reply stream. `onAccepted` runs once the service answered
    // 200, before the stream is read. False (with error() set and the placeholder gone) when the
    // answer could not be posted. The caller checks the refusal rules first.
    QCoro::Task<bool> postInterruptAnswer(QByteArray body,
                                          std::function<void()> onAccepted) override;

Q_SIGNALS:
    // (changed() is LiveChat's.)
    // A new list each time, even with the same artifacts.
    void artifactsArrived(const QList<BoundArtifact>& artifacts);
    void artifactPreOpenChanged(const std::optional<ArtifactPreOpenSignal>& signal);

private:
    struct RetryRecord {
        QString text;
        TurnOptions options;
    };
    // How a reply turn reports: user turns and interrupt answers use their own texts.
    // `failure` and `streamError` are what the user reads; the others begin log lines.
    struct TurnTexts {
        QString refusedStatus;
        QString failure;
        QString failureLog;
        QString streamError;
        QString streamErrorLog;
    };

    void clearError() { setError(std::nullopt); }

    [[nodiscard]] QList<Message> processInterrupts(const QList<Message>& messages);
    [[nodiscard]] int indexOf(const QString& id) const;
    void replaceAt(int index, Message message);
    void resetTurnState();
    [[nodiscard]] Message buildReplyPlaceholder() const;
    [[nodiscard]] QString ownConversationId() const { return m_conversationId.value_or(QString()); }
    // Reads the conversation id while the controller lives, for headers made after an await.
    [[nodiscard]] std::function<std::optional<QString>()> conversationIdReader();

    // Opens the stream; throws with the failure's text before it is subscribed.
    QCoro::Task<void> openReplyStream(Headers headers, QByteArray body, TurnTexts texts);
    void subscribe(TurnTexts texts);
    // Once the stream is read: the phase the reply has reached, unless it ended meanwhile.
    void leaveConnecting();
    void onStreamItem(const ChatReplyStream* stream, const ChatStreamFramer::Item& item);
    // The open reply stream broke off (the network, or a line past the framer's cap): logs why,
    // sets the error the user reads and ends the turn.
    void failStreaming(const TurnTexts& texts, const QString& error);
    // Ends the turn in `phase` (one of the phases after a turn).
    void finishStreaming(Phase phase);
    void cancelReplyStream();

    // The reply stream's events.
    void processEvent(const nlohmann::ordered_json& event, const QString& replyId);
    void applyMeta(const nlohmann::ordered_json& event);
    void applyEntityChanged(const nlohmann::ordered_json& event);
    void applyFinalMessage(const nlohmann::ordered_json& event, const QString& replyId);
    void applyInterrupt(const nlohmann::ordered_json& event, const QString& replyId);
    void applyStatus(const nlohmann::ordered_json& event, const QString& replyId);
    void applyProgress(const nlohmann::ordered_json& event);
    void applyThinking(const nlohmann::ordered_json& event, const QString& replyId);
    void applyToolExecution(const nlohmann::ordered_json& event, const QString& replyId);
    void applyToolProgress(const nlohmann::ordered_json& event, const QString& replyId);
    void applyToolResult(const nlohmann::ordered_json& event, const QString& replyId);
    void applyReasoningToken(const nlohmann::ordered_json& event, const QString& replyId,
                             bool directConcat);
    void appendToReplyContent(const QString& replyId, const QString& text);
    void setReplyContent(const QString& replyId, const QString& text);
    void captureArtifacts(const nlohmann::ordered_json& event, const QString& replyId);
    void setArrived(QList<BoundArtifact> artifacts);
    void setPreOpen(ArtifactPreOpenSignal signal);

    // Reasoning notifications, at most one per 80 ms.
    void notifyReasoningThrottled();
    void cancelReasoningNotifyThrottle();

    // Calls into the polling helper.
    bool stopRunStatusPoll();
    void startResultPoll(const nlohmann::ordered_json& instruction);
    void resumeBroadcastPollingIfNeeded(const QList<Message>& loaded);

    // Declared first: work that resumes while the members further down are destroyed reads these
    // and returns.
    bool m_isDisposed = false;
    Phase m_phase = Phase::idle;

    QList<Message> m_messages;
    std::optional<QString> m_error;
    std::optional<QString> m_conversationId;
    std::optional<QString> m_conversationTitle;
    std::optional<ScreenSnapshot> m_screenSnapshot;
    std::optional<SetupSessionContext> m_setupSessionContext;
    QList<BoundArtifact> m_openArtifacts;
    std::optional<QString> m_workflowStatus;
    std::optional<QString> m_pollingStatus;
    bool m_hasMoreMessages = false;
    QList<BoundArtifact> m_arrived;
    std::optional<ArtifactPreOpenSignal> m_preOpen;
    std::function<std::optional<nlohmann::ordered_json>()> m_desktopContext;

    QPointer<ChatReplyStream> m_reply;
    // The texts of the turn whose reply stream is subscribed.
    TurnTexts m_streamTexts;
    bool m_suppressNextStreamError = false;
    int m_currentPage = 1;
    qint64 m_totalMessages = 0;
    std::optional<RetryRecord> m_retryRecord;
    QHash<QString, JsonObject> m_pendingResolutions;
    std::optional<QString> m_currentReplyId;
    QTimer* m_reasoningNotifyTimer = nullptr;
    bool m_reasoningNotifyPending = false;
    ChatReasoningTracker m_reasoning;
    ChatArtifactCapture m_artifactCapture;

    std::unique_ptr<ChatRunPolling> m_polling;
    std::unique_ptr<ChatInterruptResponder> m_responder;
    // Loads of page 1: those that began with an empty transcript (isLoading()) and the others.
    RequestScope m_firstLoads;
    RequestScope m_loads;
    PendingRequest m_olderLoad;
    // The cut of the history before an edited turn.
    PendingRequest m_edit;
    std::unique_ptr<ChatService> m_transport;
};
