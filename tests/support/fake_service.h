#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;
class FakeWebSocketPeer;

// A real HTTP/1.1 server on 127.0.0.1, scripted per test: routes by method and path answer with
// scripted replies (delays, chunked streams, cut connections) and every request is recorded.
// Lives on the thread that created it; replies are produced by that thread's event loop.
class FakeService final : public QObject {
    Q_OBJECT
public:
    using Header = std::pair<QByteArray, QByteArray>;

    // One request as it arrived.
    struct RecordedRequest {
        QByteArray method;
        // As sent on the wire: still percent-encoded, without the query.
        QString path;
        // Built from the encoded query; read values with QUrl::FullyDecoded to decode them.
        QUrlQuery query;
        // In arrival order, names as sent.
        QList<Header> headers;
        // The body after removing any chunked transfer framing.
        QByteArray body;

        // First value of the header, name compared case-insensitively; empty when absent.
        [[nodiscard]] QByteArray header(const QByteArray& name) const;
        [[nodiscard]] bool hasHeader(const QByteArray& name) const;
        // Parses the body; throws nlohmann::json::parse_error when it is not JSON.
        [[nodiscard]] nlohmann::ordered_json json() const;
    };

    // One piece of a streamed body, written after waiting `delay` since the previous piece.
    struct Chunk {
        QByteArray data;
        std::chrono::milliseconds delay{0};
    };

    enum class Cut {
        none,
        // Closes the connection without writing a byte. Qt's network access resends a request
        // once when a reused connection closes before any reply, so such a route may be hit
        // twice for one call.
        beforeReply,
        // Plain body: writes the head with the full Content-Length and half of the body, then
        // closes. Streamed body: writes every chunk, then closes without the final chunk.
        midBody,
        // Writes the head and the first `cutAfter` bytes of the body (chunk payload; the chunked
        // framing is not counted), then closes the connection. A cut inside a chunk leaves that
        // chunk short; a cut at or past the end of a streamed body leaves out the final chunk.
        afterBytes,
        // As afterBytes, then resets the connection (RST) instead of closing it; with `cutAfter`
        // below 0 the connection is reset before the head.
        reset,
        // As afterBytes, then writes nothing more and keeps the connection open until the client
        // or close() ends it; with `cutAfter` below 0 not even the head is written.
        hang,
    };

    struct Reply {
        int status = 200;
        // Written after the framing headers the server adds itself (Content-Length or
        // Transfer-Encoding, and Connection); one named here replaces the server's own.
        QList<Header> headers;
        QByteArray body;
        // Waited before the head is written.
        std::chrono::milliseconds delay{0};
        // Non-empty: the body is these chunks, sent with Transfer-Encoding: chunked; `body` is
        // ignored. Chunk boundaries are kept as given, even inside a UTF-8 sequence.
        QList<Chunk> chunks;
        Cut cut = Cut::none;
        // Where afterBytes, reset and hang take effect: a count of body bytes.
        qsizetype cutAfter = -1;
        // Above 0: the body goes out at this many bytes a second, in pieces every 100 ms (each
        // piece is a chunk of its own for a streamed body); a chunk's delay still comes first.
        int bytesPerSecond = 0;

        [[nodiscard]] static Reply json(const nlohmann::ordered_json& body, int status = 200);
        [[nodiscard]] static Reply
        bytes(const QByteArray& body, int status = 200,
              const QByteArray& contentType = "text/plain; charset=utf-8");
        [[nodiscard]] static Reply empty(int status);
        [[nodiscard]] static Reply
        stream(const QList<Chunk>& chunks, int status = 200,
               const QByteArray& contentType = "text/plain; charset=utf-8");
        // Closes the connection without any reply.
        [[nodiscard]] static Reply dropped();
        // Resets the connection without any reply.
        [[nodiscard]] static Reply reset();
        // Reads the request and never answers it.
        [[nodiscard]] static Reply hanging();

        Reply& withHeader(const QByteArray& name, const QByteArray& value);
        Reply& withDelay(std::chrono::milliseconds wait);
        Reply& withCut(Cut how);
        // Cuts (afterBytes), resets or hangs after `bytes` bytes of the body.
        Reply& withCutAfter(qsizetype bytes, Cut how = Cut::afterBytes);
        Reply& withTrickle(int rate);
    };

    using Handler = std::function<Reply(const RecordedRequest&)>;
    using Matcher = std::function<bool(const RecordedRequest&)>;
    // Called once a WebSocket client's handshake is done, with the peer that speaks to it; the
    // peer's script (replies to frames, closes) is set up here.
    using WebSocketHandler = std::function<void(FakeWebSocketPeer&)>;

    explicit FakeService(QObject* parent = nullptr);
    ~FakeService() override;

    // Listens on 127.0.0.1; port 0 picks a free port. False when the port cannot be bound.
    [[nodiscard]] bool listen(quint16 port = 0);
    // Stops listening and drops every open connection; routes and records stay.
    void close();
    [[nodiscard]] bool isListening() const;
    [[nodiscard]] quint16 port() const;
    // "http://127.0.0.1:<port>", no trailing slash.
    [[nodiscard]] QString baseUrl() const;
    // baseUrl() + path (path starts with '/', may carry a query).
    [[nodiscard]] QUrl url(const QString& path) const;

    // Routes. `path` matches the request path exactly, or by prefix when it ends with '*'
    // ("/chats/*" matches "/chats/7/messages"). Scripting the same method and path again
    // replaces the route and its call count. Exact routes win over patterns and predicates;
    // among those, the latest one added wins. Method names are upper case ("GET").
    void on(const QByteArray& method, const QString& path, const Reply& reply);
    // The n-th call gets the n-th reply; the last one repeats.
    void on(const QByteArray& method, const QString& path, const QList<Reply>& sequence);
    // Called when the request has arrived; may script routes itself.
    void on(const QByteArray& method, const QString& path, Handler handler);
    void on(Matcher matches, Handler handler);
    // A route of this method and path (exact, or a prefix ending with '*') that answers only the
    // requests `condition` accepts, e.g. by what their body holds. Such routes are looked at
    // before every other route, the latest one added first; scripting one replaces nothing, and
    // a request none of them accepts goes on to the other routes.
    void onWhen(const QByteArray& method, const QString& path, Matcher condition, Handler handler);
    void clearRoutes();

    // A WebSocket endpoint at `path` (exact, or a prefix ending with '*'). An upgrade to a path
    // without one is recorded and refused with 501. The handshake accepts the subprotocols of
    // setWebSocketSubprotocols (the first the client offers of them), else none.
    void onWebSocket(const QString& path, WebSocketHandler handler);
    void setWebSocketSubprotocols(const QStringList& protocols);
    // Every peer of this service, oldest first; they live as long as the service.
    [[nodiscard]] QList<FakeWebSocketPeer*> webSocketPeers() const;

    // Every request that `exempt` does not accept gets `reply`, whatever the routes say (an
    // outage, a revoked session: 401 to everything at once). Recorded as usual.
    void answerEveryRequest(const Reply& reply, Matcher exempt = {});
    void stopAnsweringEveryRequest();

    // The file, named by the environment variable KELD_ISSUED_SECRETS_FILE, to which the service
    // appends every secret it hands out or is handed (tokens, passwords, codes: values of such
    // keys in JSON and form bodies and queries, and bearer tokens), one a line, so that a check
    // after the test run can look for them in what the tests left on disk. Empty when unset.
    [[nodiscard]] static QString issuedSecretsFile();
    // Adds a secret that reached the client some other way (a scripted sign-in page).
    static void recordIssuedSecret(const QString& value);

    [[nodiscard]] const QList<RecordedRequest>& requests() const { return m_requests; }
    // Recorded requests whose method and path are exactly these (no pattern).
    [[nodiscard]] QList<RecordedRequest> requestsTo(const QByteArray& method,
                                                    const QString& path) const;
    [[nodiscard]] int count(const QByteArray& method, const QString& path) const;
    void clearRequests();
    // Writes `bytes` as they are (no chunk framing) on every connection whose reply hangs, and
    // resets it at once: the client, on this thread, cannot read them before the reset arrives,
    // and a reset discards what the client has not read yet. Empty: only resets them.
    void resetHanging(const QByteArray& bytes = {});
    // The connections open now: one the client aborts closes, one whose reply hangs stays open.
    [[nodiscard]] int openConnectionCount() const { return int(m_connections.size()); }
    // Replies still on their way: requests received whose reply is waiting out its delay or is
    // still being written, on connections still open. A hanging reply never ends and is not
    // counted. At 0, every reply to what was recorded so far is out (or lost with a connection
    // the client closed): a test waits for that instead of for a while, then lets the client
    // read them (a request of its own answered after them) before it checks what they changed.
    [[nodiscard]] int repliesUnderWay() const;

Q_SIGNALS:
    // Emitted after the request is recorded and before its route is looked up.
    void requestReceived(const FakeService::RecordedRequest& request);
    // Emitted after the peer's handler ran.
    void webSocketOpened(FakeWebSocketPeer* peer);

private:
    struct Route {
        QByteArray method;
        QString path;
        bool prefix = false;
        Matcher matches;
        // Set by onWhen: the route answers only the requests it accepts.
        Matcher condition;
        QList<Reply> replies;
        Handler handler;
        int calls = 0;
    };
    struct Connection;
    struct Outgoing;
    struct WebSocketRoute {
        QString path;
        bool prefix = false;
        WebSocketHandler handler;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void processBuffer(QTcpSocket* socket);
    void answerUpgrade(QTcpSocket* socket);
    void dispatch(QTcpSocket* socket, RecordedRequest request, bool keepAlive);
    [[nodiscard]] Reply resolve(const RecordedRequest& request);
    [[nodiscard]] Route* findRoute(const RecordedRequest& request);
    void addRoute(Route route);
    void sendReply(QTcpSocket* socket, const Reply& reply, bool keepAlive);
    void sendPiece(QTcpSocket* socket, std::shared_ptr<Outgoing> out, int index);
    void endCut(QTcpSocket* socket, Cut how);
    void finishReply(QTcpSocket* socket, bool keepAlive);
    [[nodiscard]] Connection* connectionOf(QTcpSocket* socket);
    [[nodiscard]] const WebSocketRoute* findWebSocketRoute(const QString& path) const;
    void onWebSocketConnection();

    QTcpServer* m_server = nullptr;
    std::vector<Route> m_routes;
    QList<RecordedRequest> m_requests;
    std::unordered_map<QTcpSocket*, std::unique_ptr<Connection>> m_connections;
    std::optional<Reply> m_everyRequest;
    Matcher m_everyRequestExempt;
    QWebSocketServer* m_webSocketServer = nullptr;
    std::vector<WebSocketRoute> m_webSocketRoutes;
    // The upgrade requests handed to the WebSocket server, oldest first, each taken by the
    // first finished handshake on its path.
    QList<RecordedRequest> m_pendingUpgrades;
    QList<FakeWebSocketPeer*> m_peers;
};

// One WebSocket client of the fake service. Every frame the client sends is recorded; the test's
// script answers through sendText/sendBinary and ends the talk through close(). UI thread only.
class FakeWebSocketPeer final : public QObject {
    Q_OBJECT
public:
    struct Frame {
        bool binary = false;
        QByteArray data;
    };
    // Answers one received frame (after it was recorded).
    using FrameScript = std::function<void(FakeWebSocketPeer&, const Frame&)>;

    FakeWebSocketPeer(QWebSocket* socket, FakeService::RecordedRequest request, QObject* parent);
    ~FakeWebSocketPeer() override;

    // The upgrade request: path, query and headers as sent.
    [[nodiscard]] const FakeService::RecordedRequest& request() const { return m_request; }
    // The subprotocol the handshake agreed on; empty for none.
    [[nodiscard]] QString subprotocol() const;
    [[nodiscard]] const QList<Frame>& frames() const { return m_frames; }
    // The text frames parsed as JSON, in order; a text frame that is not JSON is left out.
    [[nodiscard]] QList<nlohmann::ordered_json> textMessages() const;
    // The "type" of each JSON text frame, in order.
    [[nodiscard]] QStringList textTypes() const;
    [[nodiscard]] int binaryFrameCount() const;

    void onFrame(FrameScript script) { m_script = std::move(script); }
    // Runs `reply` on the first text frame whose JSON "type" is `type` (and on every later one).
    void onType(const QString& type, std::function<void(FakeWebSocketPeer&)> reply);

    void sendText(const QByteArray& text);
    void sendJson(const nlohmann::ordered_json& message);
    void sendBinary(const QByteArray& bytes);
    // Closes the connection with this code and reason.
    void close(int code, const QString& reason = {});

    [[nodiscard]] bool isOpen() const { return m_open; }
    // The code the client closed with; -1 while open or when the server closed first.
    [[nodiscard]] int clientCloseCode() const { return m_clientCloseCode; }

Q_SIGNALS:
    void frameReceived();
    void disconnected();

private:
    void received(Frame frame);

    QWebSocket* m_socket = nullptr;
    FakeService::RecordedRequest m_request;
    QList<Frame> m_frames;
    FrameScript m_script;
    std::vector<std::pair<QString, std::function<void(FakeWebSocketPeer&)>>> m_typeReplies;
    bool m_open = true;
    bool m_closedByServer = false;
    int m_clientCloseCode = -1;
};
