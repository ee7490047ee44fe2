#pragma once

#include "models/artifact_pre_open_signal.h"
#include "models/attachment.h"
#include "models/bound_artifact.h"
#include "models/json_object.h"
#include "models/message.h"
#include "models/screen_snapshot.h"
#include "models/setup_session_context.h"
#include "services/chat_artifact_capture.h"
#include "services/chat_reasoning_tracker.h"
#include "services/chat_stream_framer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <nlohmann/json_fwd.hpp>
#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ChatInterruptResponder;
class ChatReplyStream;
class ChatResumeEvent;
class ChatRunPolling;
class NewConversationNotifier;
class QNetworkAccessManager;
class QTimer;

// The values of a turn besides its text. (These three stand outside ChatService so that they
// can default its arguments.)
struct ChatTurnOptions {
    // All are shown on the user's message; only the uploaded ones are sent.
    QList<Attachment> attachments = {};
    // Sent only with the first turn of a new chat.
    std::optional<ScreenSnapshot> screenSnapshot = {};
    // The artifact open in the artifact panel, and its fingerprint.
    std::optional<QString> activeArtifactId = {};
    std::optional<QString> activeArtifactFingerprint = {};
};

struct ChatLoadOptions {
    bool includeArtifacts = false;
    // Drops the result when a reply is streaming by the time it arrives.
    bool skipIfStreaming = false;
};

// The optional parts of an interrupt answer.
struct ChatInterruptAnswer {
    std::shared_ptr<const ChatResumeEvent> resumeEvent = {};
    std::optional<QString> resumeAddress = {};
    std::optional<QString> operatorNote = {};
};

// The engine of one open conversation: the transcript, the running turn and its reply stream.
// Not shared: every chat surface creates its own and destroys it with the surface. Every change
// ends in changed(); after dispose() (also run by the destructor) nothing is emitted any more,
// and work still under way (a load, a poll, a stream event) ends silently. UI thread only.
//
// Its own requests (turns, answers, stop, run status) carry authHeaders() and go through the
// service's own network access, never through DioClient: the shared client's brand headers,
// resend after a refused token and error toasts do not apply to them.
class ChatService final : public QObject {
    Q_OBJECT
public:
    using TurnOptions = ChatTurnOptions;
    using LoadOptions = ChatLoadOptions;
    using InterruptAnswer = ChatInterruptAnswer;
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    static constexpr int kPageSize = 50;
    // The error text of a conversation the service reports as not existing: a signal for the
    // surfaces that treat the conversation as gone, not a sentence to show.
    static constexpr auto kSessionNotFound = "session_not_found";
    // A pending interrupt older than this shows as expired.
    static constexpr qint64 kInterruptLifetimeMillis = 3600000;

    explicit ChatService(QObject* parent = nullptr);
    ~ChatService() override;

    // The state the screens read.
    // A copy; only the service changes the transcript.
    [[nodiscard]] QList<Message> messages() const { return m_messages; }
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] bool isSending() const { return m_isSending; }
    [[nodiscard]] bool isStreaming() const { return m_isStreaming; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<QString>& conversationId() const { return m_conversationId; }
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
    [[nodiscard]] const std::optional<QString>& pollingStatus() const { return m_pollingStatus; }
    [[nodiscard]] bool hasMoreMessages() const { return m_hasMoreMessages; }
    [[nodiscard]] bool isLoadingOlder() const { return m_isLoadingOlder; }
    // The artifacts of the latest announcement of this turn (artifactsArrived()).
    [[nodiscard]] const QList<BoundArtifact>& arrivedArtifacts() const { return m_arrived; }
    [[nodiscard]] const std::optional<ArtifactPreOpenSignal>& artifactPreOpen() const
    {
        return m_preOpen;
    }

    // Every conversation id that a reply stream of any instance names. Process-wide.
    [[nodiscard]] static NewConversationNotifier& newConversationNotifier();

    // Opens an existing conversation: forgets the last turn's state, stops a run-status poll,
    // loads page 1 with artifacts, then checks whether a run is still active. A reply stream or
    // result poll already running is not touched.
    QCoro::Task<void> initializeConversation(QString conversationId);
    // Resets for a new conversation (no id until the first reply names one).
    void initializeNewChat();
    void seedScreenSnapshot(std::optional<ScreenSnapshot> snapshot);

    // Page 1 (limit 50). Never throws: failures end in error().
    QCoro::Task<void> loadMessages(LoadOptions options = {});
    // Prepends the previous page; true when it added messages. Never throws.
    QCoro::Task<bool> loadOlderMessages();

    // A turn of the user. True when the reply stream started; false when the turn was refused
    // (nothing to send, or a turn or answer already running) or failed (error() tells).
    QCoro::Task<bool> sendMessage(QString text, TurnOptions options = {});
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
    QCoro::Task<void> stopGeneration();
    // Resends the last failed turn, else reloads the conversation.
    QCoro::Task<void> retry();
    // Cuts the history at the user's message and sends the new text as a new turn. True when the
    // new reply stream started.
    QCoro::Task<bool> editAndResume(QString messageId, QString newText);

    // Cancels the stream, the polls and the timers; later notifications are dropped.
    void dispose();
    [[nodiscard]] bool isDisposed() const { return m_isDisposed; }
    // Emits changed() unless disposed.
    void notifyListeners();

    // Normalisation rules.
    [[nodiscard]] static bool isBroadcastProgress(const Message& message);
    [[nodiscard]] static bool isSynthesisAck(const Message& message);
    // Moves each broadcast progress message below the assistant acknowledgements right after it.
    [[nodiscard]] static QList<Message> applyBroadcastOrdering(QList<Message> messages);

    // ---- For the engine's helpers (polling, interrupt answers); not for screens. ----

    // "Authorization" with the current access token (refreshed first when expired), and the
    // delegation headers when the user acts for another leader, one of the session's team
    // memberships. Never throws.
    [[nodiscard]] static QCoro::Task<Headers> authHeaders();
    [[nodiscard]] static QUrl aiUrl(const QString& path);
    [[nodiscard]] static QUrl apiUrl(const QString& path);
    [[nodiscard]] static QUrl respondUrl()
    {
        return aiUrl(QStringLiteral("/conversation/respond"));
    }
    // The service's own plain client; replies made with it die with the service.
    [[nodiscard]] QNetworkAccessManager& network();

    [[nodiscard]] const QList<Message>& transcript() const { return m_messages; }
    // These three change the transcript without notifying.
    void setTranscript(QList<Message> messages);
    // Resolves interrupts (pending answers, expiry) and orders broadcast progress.
    void setNormalizedMessages(QList<Message> messages);
    // Removes every PENDING message with neither content nor reasoning that is no interrupt.
    void removeEmptyPendingAiPlaceholders();

    // Each stores and notifies.
    void setStreaming(bool streaming);
    void setWorkflowStatus(std::optional<QString> status);
    void setPollingStatus(std::optional<QString> status);
    void setError(std::optional<QString> error);

    // Stops the result poll (every turn and answer does first).
    void stopResultPoll();

    // Kept until a load sees the interrupt settled on the server.
    void setPendingResolution(const QString& interruptId, JsonObject resolution);
    // prefix + epoch milliseconds, moved on by a millisecond while the transcript already holds
    // that id (two events of one chunk arrive within one millisecond).
    [[nodiscard]] QString makeTempId(const QString& prefix) const;
    [[nodiscard]] const std::optional<QString>& currentReplyId() const { return m_currentReplyId; }

    // Frames decoded text of the open reply stream and applies its events to the current reply,
    // as every chunk of the stream is; an unfinished last line waits for the next call. Does
    // nothing while no reply stream is open.
    void processStreamChunk(const QString& chunk);

    // The shared part of every interrupt answer: the turn flags, a reply placeholder shown at
    // once, the POST to respondUrl() and the reply stream. `onAccepted` runs once the service
    // answered 200, before the stream is read. False (with error() set and the placeholder gone)
    // when the answer could not be posted. The caller checks the refusal rules first.
    QCoro::Task<bool> postInterruptAnswer(nlohmann::ordered_json body,
                                          std::function<void()> onAccepted);

Q_SIGNALS:
    void changed();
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

    template <class T, class V> void storeAndNotify(T& member, V&& value)
    {
        member = std::forward<V>(value);
        notifyListeners();
    }
    void setLoading(bool loading);
    void setSending(bool sending);
    void clearError() { setError(std::nullopt); }

    [[nodiscard]] QList<Message> processInterrupts(const QList<Message>& messages);
    [[nodiscard]] int indexOf(const QString& id) const;
    void replaceAt(int index, Message message);
    void resetTurnState();
    [[nodiscard]] Message buildReplyPlaceholder() const;
    [[nodiscard]] QString ownConversationId() const { return m_conversationId.value_or(QString()); }

    [[nodiscard]] QCoro::Task<Headers> turnHeaders();
    // Opens the stream; throws with the failure's text before it is subscribed.
    QCoro::Task<void> openReplyStream(Headers headers, QByteArray body, TurnTexts texts);
    void subscribe(TurnTexts texts);
    // The open reply stream broke off (the network, or a line past the framer's cap): logs why,
    // sets the error the user reads and ends the turn.
    void failStreaming(const TurnTexts& texts, const QString& error);
    void finishStreaming();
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

    QCoro::Task<void> postStopRun(QString conversationId);

    // Calls into the polling helper.
    bool stopRunStatusPoll();
    void startResultPoll(const nlohmann::ordered_json& instruction);
    void resumeBroadcastPollingIfNeeded(const QList<Message>& loaded);

    QList<Message> m_messages;
    bool m_isLoading = false;
    bool m_isSending = false;
    bool m_isStreaming = false;
    std::optional<QString> m_error;
    std::optional<QString> m_conversationId;
    std::optional<QString> m_conversationTitle;
    std::optional<ScreenSnapshot> m_screenSnapshot;
    std::optional<SetupSessionContext> m_setupSessionContext;
    QList<BoundArtifact> m_openArtifacts;
    std::optional<QString> m_workflowStatus;
    std::optional<QString> m_pollingStatus;
    bool m_hasMoreMessages = false;
    bool m_isLoadingOlder = false;
    QList<BoundArtifact> m_arrived;
    std::optional<ArtifactPreOpenSignal> m_preOpen;

    QPointer<ChatReplyStream> m_reply;
    ChatStreamFramer m_framer;
    // The texts of the turn whose reply stream is subscribed.
    TurnTexts m_streamTexts;
    bool m_suppressNextStreamError = false;
    int m_currentPage = 1;
    qint64 m_totalMessages = 0;
    bool m_isDisposed = false;
    std::optional<RetryRecord> m_retryRecord;
    QHash<QString, JsonObject> m_pendingResolutions;
    std::optional<QString> m_currentReplyId;
    QTimer* m_reasoningNotifyTimer = nullptr;
    bool m_reasoningNotifyPending = false;
    ChatReasoningTracker m_reasoning;
    ChatArtifactCapture m_artifactCapture;

    QNetworkAccessManager* m_network = nullptr;
    std::unique_ptr<ChatRunPolling> m_polling;
    std::unique_ptr<ChatInterruptResponder> m_responder;
};
