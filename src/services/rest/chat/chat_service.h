#pragma once

#include "models/attachment.h"
#include "models/message.h"
#include "models/screen_snapshot.h"
#include "services/rest/chat/chat_interrupt_answer.h"
#include "services/streams/chat_reply_stream.h"
#include "utils/http_access.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <nlohmann/json_fwd.hpp>
#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class NewConversationNotifier;

// What the body of a user's turn is made of.
struct ChatTurnRequest {
    // The transcript before the turn; only each message's role and content are sent.
    QList<Message> history;
    // The trimmed text of the turn.
    QString command;
    std::optional<QString> conversationId;
    // Sent only with the first turn of a new chat (no conversation id yet).
    std::optional<ScreenSnapshot> screenSnapshot;
    // Every attachment of the turn (logged); only the uploaded ones are sent.
    QList<Attachment> attachments;
    std::optional<QString> activeArtifactId;
    // Sent only with an active artifact id.
    std::optional<QString> activeArtifactFingerprint;
    // The desktop context of the turn, read while the body is made; none sends none.
    std::function<std::optional<nlohmann::ordered_json>()> desktopContext;
};

// The conversation service's transport: the requests of a chat and nothing of its state. It makes
// the bodies of turns and interrupt answers, posts them and opens their reply streams (which cut
// the body into events), asks whether a conversation's run is still active, stops a run and
// commits a setup session. It keeps no transcript, no flags and no listeners: the chat controller
// that owns it does (ChatController).
//
// Its requests carry authHeaders() and go through its own network access, never through
// DioClient: the shared client's brand headers, resend after a refused token and error toasts do
// not apply to them. Destroying it destroys that network access and every reply made with it; a
// reply stream it opened is its caller's to cancel. UI thread only.
class ChatService final : public QObject {
    Q_OBJECT
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    // How a commit of a setup session ended; `error` is what the user reads when it failed.
    struct CommitOutcome {
        bool committed = false;
        QString error;
    };

    explicit ChatService(QObject* parent = nullptr);
    ~ChatService() override;

    // Every conversation id that a reply stream of any chat names. Process-wide.
    [[nodiscard]] static NewConversationNotifier& newConversationNotifier();

    // "Authorization" with the current access token (refreshed first when expired), and the
    // delegation headers when the user acts for another leader, one of the session's team
    // memberships. Never throws.
    [[nodiscard]] static QCoro::Task<Headers> authHeaders();
    // authHeaders() with the JSON content type, "Accept: text/event-stream" and
    // "x-conversation-id" with what `conversationId` answers once the token is ready (a "meta"
    // event of the previous turn may have named the conversation meanwhile). Never throws.
    [[nodiscard]] static QCoro::Task<Headers>
    turnHeaders(std::function<std::optional<QString>()> conversationId);
    [[nodiscard]] static QUrl aiUrl(const QString& path);
    [[nodiscard]] static QUrl apiUrl(const QString& path);
    [[nodiscard]] static QUrl respondUrl();
    // The signed-in user's id; none while signed out.
    [[nodiscard]] static std::optional<QString> currentUserId();

    // The body of a user's turn, keys in their wire order. Logs what it attaches (never the
    // history, the desktop text or a possibly signed attachment URL) and the request line.
    [[nodiscard]] static QByteArray turnBody(const ChatTurnRequest& turn);
    // The body of an interrupt answer (empty history), keys in their wire order.
    [[nodiscard]] static QByteArray answerBody(const QString& command, const QString& interruptId,
                                               const std::optional<QString>& conversationId,
                                               const ChatInterruptAnswer& answer);

    // POSTs `body` to respondUrl() with `headers`; the stream is unparented and the caller's (it
    // must outlive this service long enough to wake a waiting open()).
    [[nodiscard]] ChatReplyStream* postReply(const Headers& headers, QByteArray body);
    // The log text of a refused reply: `prefix`, the status and the start of the body, redacted.
    [[nodiscard]] static QString refusalText(const QString& prefix,
                                             const ChatReplyStream::Refused& refused);

    // "data"."active" of the run-status endpoint; nothing for any other answer or a failure
    // (time-out 5 s). Never throws.
    [[nodiscard]] QCoro::Task<std::optional<bool>> fetchRunStatus(QString conversationId);
    // Stops the server's run of the conversation through a process-wide client (it may outlive
    // the chat). Failures are logged only; never throws.
    static QCoro::Task<void> postStopRun(QString conversationId);
    // Commits the setup session on the API host; a commit unanswered after `timeout` fails.
    // Never throws.
    [[nodiscard]] QCoro::Task<CommitOutcome> commitSetupSession(QString conversationId,
                                                                std::optional<QString> name,
                                                                std::optional<QString> narrative,
                                                                std::chrono::milliseconds timeout);

    // What the user reads of a commit that failed for no reason the service gave.
    [[nodiscard]] static QString commitFailedText();

    // The service's own plain client; replies made with it die with the service. Made on the
    // first call, which loads the network module; throws when that cannot be loaded.
    [[nodiscard]] HttpAccess& network();

    static constexpr int kRunStatusTimeoutMs = 5000;

private:
    LazyHttpAccess m_network;
};
