#include "support/fake_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <nlohmann/json.hpp>

#include <sys/socket.h>

#include <algorithm>
#include <optional>

namespace {

using Header = FakeService::Header;

// A head larger than this is refused (431) rather than buffered without end.
constexpr qsizetype kMaxHeadBytes = 64 * 1024;

struct Head {
    QByteArray method;
    QByteArray target;
    QByteArray version;
    QList<Header> headers;
    qsizetype bodyStart = 0;
};

enum class Parse { incomplete, done, bad };

bool sameName(const QByteArray& a, const QByteArray& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArray headerValue(const QList<Header>& headers, const QByteArray& name)
{
    for (const auto& [key, value] : headers) {
        if (sameName(key, name)) {
            return value;
        }
    }
    return {};
}

bool containsHeader(const QList<Header>& headers, const QByteArray& name)
{
    return std::any_of(headers.begin(), headers.end(),
                       [&](const Header& header) { return sameName(header.first, name); });
}

bool hasToken(const QByteArray& value, const QByteArray& token)
{
    const auto parts = value.split(',');
    return std::any_of(parts.begin(), parts.end(),
                       [&](const QByteArray& part) { return sameName(part.trimmed(), token); });
}

Parse parseHead(const QByteArray& buffer, Head& head)
{
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        return Parse::incomplete;
    }
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || requestLine[0].isEmpty() || requestLine[1].isEmpty()) {
        return Parse::bad;
    }
    head.method = requestLine[0];
    head.target = requestLine[1];
    head.version = requestLine[2];
    head.headers.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            return Parse::bad;
        }
        head.headers.append(Header(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
    }
    head.bodyStart = end + 4;
    return Parse::done;
}

// Reads a chunked body starting at `pos`; on success `pos` is just past the last trailer.
Parse parseChunkedBody(const QByteArray& buffer, qsizetype& pos, QByteArray& body)
{
    body.clear();
    for (;;) {
        const qsizetype lineEnd = buffer.indexOf("\r\n", pos);
        if (lineEnd < 0) {
            return Parse::incomplete;
        }
        QByteArray sizeText = buffer.mid(pos, lineEnd - pos);
        if (const qsizetype ext = sizeText.indexOf(';'); ext >= 0) {
            sizeText.truncate(ext);
        }
        bool ok = false;
        const qlonglong size = sizeText.trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0) {
            return Parse::bad;
        }
        pos = lineEnd + 2;
        if (size == 0) {
            for (;;) {
                const qsizetype trailerEnd = buffer.indexOf("\r\n", pos);
                if (trailerEnd < 0) {
                    return Parse::incomplete;
                }
                const bool last = trailerEnd == pos;
                pos = trailerEnd + 2;
                if (last) {
                    return Parse::done;
                }
            }
        }
        if (buffer.size() < pos + size + 2) {
            return Parse::incomplete;
        }
        if (buffer.mid(pos + size, 2) != "\r\n") {
            return Parse::bad;
        }
        body += buffer.mid(pos, size);
        pos += size + 2;
    }
}

// Reads the body that follows `head`; on success `end` is where the next request starts.
Parse parseBody(const QByteArray& buffer, const Head& head, QByteArray& body, qsizetype& end)
{
    if (hasToken(headerValue(head.headers, "Transfer-Encoding"), "chunked")) {
        end = head.bodyStart;
        return parseChunkedBody(buffer, end, body);
    }
    const QByteArray lengthText = headerValue(head.headers, "Content-Length");
    qlonglong length = 0;
    if (!lengthText.isEmpty()) {
        bool ok = false;
        length = lengthText.toLongLong(&ok);
        if (!ok || length < 0) {
            return Parse::bad;
        }
    }
    if (buffer.size() < head.bodyStart + length) {
        return Parse::incomplete;
    }
    body = buffer.mid(head.bodyStart, length);
    end = head.bodyStart + length;
    return Parse::done;
}

FakeService::RecordedRequest toRecorded(Head head, QByteArray body)
{
    FakeService::RecordedRequest request;
    request.method = std::move(head.method);
    QByteArray target = std::move(head.target);
    // Absolute-form targets ("http://host/path") keep only their path and query; an origin-form
    // target ("/path?url=https://...") is left whole, whatever its query holds.
    if (const qsizetype scheme = target.indexOf("://"); scheme >= 0 && !target.startsWith('/')) {
        const qsizetype slash = target.indexOf('/', scheme + 3);
        target = slash >= 0 ? target.mid(slash) : QByteArray("/");
    }
    const qsizetype question = target.indexOf('?');
    request.path = QString::fromUtf8(question >= 0 ? target.left(question) : target);
    if (question >= 0) {
        request.query = QUrlQuery(QString::fromUtf8(target.mid(question + 1)));
    }
    request.headers = std::move(head.headers);
    request.body = std::move(body);
    return request;
}

bool wantsKeepAlive(const Head& head)
{
    const QByteArray connection = headerValue(head.headers, "Connection");
    if (head.version == "HTTP/1.0") {
        return hasToken(connection, "keep-alive");
    }
    return !hasToken(connection, "close");
}

QByteArray reasonPhrase(int status)
{
    static const std::pair<int, const char*> kReasons[] = {
        {100, "Continue"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {204, "No Content"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {304, "Not Modified"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {409, "Conflict"},
        {413, "Payload Too Large"},
        {422, "Unprocessable Entity"},
        {429, "Too Many Requests"},
        {431, "Request Header Fields Too Large"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
    };
    for (const auto& [code, text] : kReasons) {
        if (code == status) {
            return text;
        }
    }
    return "Status";
}

bool bodyForbidden(int status)
{
    return status == 204 || status == 304 || (status >= 100 && status < 200);
}

// The status line and headers: the server's own framing headers unless the reply names them.
QByteArray buildHead(const FakeService::Reply& reply, const QList<Header>& framing)
{
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto& [name, value] : framing) {
        if (!containsHeader(reply.headers, name)) {
            head += name + ": " + value + "\r\n";
        }
    }
    for (const auto& [name, value] : reply.headers) {
        head += name + ": " + value + "\r\n";
    }
    head += "\r\n";
    return head;
}

QByteArray jsonError(int status, const QString& message)
{
    const nlohmann::ordered_json body = {
        {"status", "error"}, {"statusCode", status}, {"message", message.toStdString()}};
    return QByteArray::fromStdString(body.dump());
}

template <typename Fn> void after(QTcpSocket* socket, std::chrono::milliseconds wait, Fn fn)
{
    if (wait.count() <= 0) {
        fn();
    } else {
        // The socket is the context: nothing runs once it is gone.
        QTimer::singleShot(wait, socket, std::move(fn));
    }
}

bool isOpen(const QTcpSocket* socket)
{
    return socket->state() == QAbstractSocket::ConnectedState;
}

bool cutsAfterBytes(FakeService::Cut cut)
{
    return cut == FakeService::Cut::afterBytes || cut == FakeService::Cut::reset ||
           cut == FakeService::Cut::hang;
}

// Resets the connection now: no lingering, so the close sends RST instead of FIN.
void abortWithReset(QTcpSocket* socket)
{
    const qintptr descriptor = socket->socketDescriptor();
    if (descriptor >= 0) {
        const linger noLinger{1, 0};
        ::setsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_LINGER, &noLinger,
                     sizeof noLinger);
    }
    socket->abort();
}

// Ends the connection with a reset, a moment after what was flushed.
void resetConnection(QTcpSocket* socket)
{
    socket->flush();
    // A moment for what was flushed to leave before the reset discards the rest.
    QTimer::singleShot(std::chrono::milliseconds(20), socket, [socket] { abortWithReset(socket); });
}

// --- What the service hands out, for the check of what the tests leave on disk ---------------

// Key names, lower case without "_" and "-", whose string values are secrets.
bool isSecretKey(QString name, bool errorReply)
{
    name = name.toLower().remove(QLatin1Char('_')).remove(QLatin1Char('-'));
    static const QSet<QString> kAlways = {
        QStringLiteral("accesstoken"),
        QStringLiteral("refreshtoken"),
        QStringLiteral("idtoken"),
        QStringLiteral("token"),
        QStringLiteral("sessiontoken"),
        QStringLiteral("connectiontoken"),
        QStringLiteral("devicetoken"),
        QStringLiteral("fcmtoken"),
        QStringLiteral("password"),
        QStringLiteral("newpassword"),
        QStringLiteral("currentpassword"),
        QStringLiteral("secret"),
        QStringLiteral("clientsecret"),
        QStringLiteral("apikey"),
        QStringLiteral("otp"),
    };
    // "code" of a refusal is the reason ("TOKEN_EXPIRED"), not a secret.
    return kAlways.contains(name) || (!errorReply && name == QLatin1String("code"));
}

// Short values ("x", "t1") would match unrelated text; every issued secret in the tests is
// longer.
constexpr qsizetype kMinSecretLength = 6;

void collectSecrets(const nlohmann::ordered_json& json, bool errorReply, QStringList& out,
                    int depth = 0)
{
    if (depth > 32) {
        return;
    }
    if (json.is_object()) {
        for (const auto& [key, value] : json.items()) {
            if (value.is_string() && isSecretKey(QString::fromStdString(key), errorReply)) {
                out.append(QString::fromStdString(value.get<std::string>()));
            } else if (value.is_structured()) {
                collectSecrets(value, errorReply, out, depth + 1);
            }
        }
    } else if (json.is_array()) {
        for (const auto& value : json) {
            collectSecrets(value, errorReply, out, depth + 1);
        }
    }
}

void collectBodySecrets(const QByteArray& body, bool errorReply, QStringList& out)
{
    const QByteArray trimmed = body.trimmed();
    if (trimmed.startsWith('{') || trimmed.startsWith('[')) {
        const auto json =
            nlohmann::ordered_json::parse(trimmed.constBegin(), trimmed.constEnd(), nullptr, false);
        if (!json.is_discarded()) {
            collectSecrets(json, errorReply, out);
        }
        return;
    }
    if (trimmed.contains('=') && !trimmed.contains('\n')) {
        const QUrlQuery form(QString::fromUtf8(trimmed));
        for (const auto& [key, value] : form.queryItems(QUrl::FullyDecoded)) {
            if (isSecretKey(key, errorReply)) {
                out.append(value);
            }
        }
    }
}

void appendSecrets(const QStringList& values)
{
    const QString path = FakeService::issuedSecretsFile();
    if (path.isEmpty()) {
        return;
    }
    QByteArray lines;
    for (const QString& value : values) {
        const QString text = value.trimmed();
        if (text.size() >= kMinSecretLength && !text.contains(QLatin1Char('\n'))) {
            lines += text.toUtf8() + '\n';
        }
    }
    if (lines.isEmpty()) {
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // One write in append mode: lines from test processes running side by side do not mix.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.write(lines);
    }
}

} // namespace

struct FakeService::Connection {
    QByteArray buffer;
    // A reply is being written; later requests wait in the buffer.
    bool busy = false;
    // No request read yet: the first head is peeked to spot an upgrade.
    bool fresh = true;
    bool continueSent = false;
    // Left hanging on purpose: busy for good, though no reply is on its way.
    bool hung = false;
};

// --- RecordedRequest ---------------------------------------------------------------------------

QByteArray FakeService::RecordedRequest::header(const QByteArray& name) const
{
    return headerValue(headers, name);
}

bool FakeService::RecordedRequest::hasHeader(const QByteArray& name) const
{
    return containsHeader(headers, name);
}

nlohmann::ordered_json FakeService::RecordedRequest::json() const
{
    return nlohmann::ordered_json::parse(body.constBegin(), body.constEnd());
}

// --- Reply -------------------------------------------------------------------------------------

FakeService::Reply FakeService::Reply::json(const nlohmann::ordered_json& body, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = QByteArray::fromStdString(body.dump());
    reply.headers.append(Header("Content-Type", "application/json"));
    return reply;
}

FakeService::Reply FakeService::Reply::bytes(const QByteArray& body, int status,
                                             const QByteArray& contentType)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    reply.headers.append(Header("Content-Type", contentType));
    return reply;
}

FakeService::Reply FakeService::Reply::empty(int status)
{
    Reply reply;
    reply.status = status;
    return reply;
}

FakeService::Reply FakeService::Reply::stream(const QList<Chunk>& chunks, int status,
                                              const QByteArray& contentType)
{
    Reply reply;
    reply.status = status;
    reply.chunks = chunks;
    reply.headers.append(Header("Content-Type", contentType));
    return reply;
}

FakeService::Reply FakeService::Reply::dropped()
{
    Reply reply;
    reply.cut = Cut::beforeReply;
    return reply;
}

FakeService::Reply FakeService::Reply::reset()
{
    Reply reply;
    reply.cut = Cut::reset;
    return reply;
}

FakeService::Reply FakeService::Reply::hanging()
{
    Reply reply;
    reply.cut = Cut::hang;
    return reply;
}

FakeService::Reply& FakeService::Reply::withCutAfter(qsizetype bytes, Cut how)
{
    cut = how;
    cutAfter = bytes;
    return *this;
}

FakeService::Reply& FakeService::Reply::withTrickle(int rate)
{
    bytesPerSecond = rate;
    return *this;
}

FakeService::Reply& FakeService::Reply::withHeader(const QByteArray& name, const QByteArray& value)
{
    headers.removeIf([&](const Header& header) { return sameName(header.first, name); });
    headers.append(Header(name, value));
    return *this;
}

FakeService::Reply& FakeService::Reply::withDelay(std::chrono::milliseconds wait)
{
    delay = wait;
    return *this;
}

FakeService::Reply& FakeService::Reply::withCut(Cut how)
{
    cut = how;
    return *this;
}

// --- FakeService -------------------------------------------------------------------------------

FakeService::FakeService(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_webSocketServer(new QWebSocketServer(QStringLiteral("fake-service"),
                                             QWebSocketServer::NonSecureMode, this))
{
    connect(m_server, &QTcpServer::newConnection, this, &FakeService::onNewConnection);
    connect(m_webSocketServer, &QWebSocketServer::newConnection, this,
            &FakeService::onWebSocketConnection);
}

FakeService::~FakeService()
{
    close();
}

bool FakeService::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

void FakeService::close()
{
    m_server->close();
    std::vector<QTcpSocket*> sockets;
    sockets.reserve(m_connections.size());
    for (const auto& entry : m_connections) {
        sockets.push_back(entry.first);
    }
    for (QTcpSocket* socket : sockets) {
        socket->abort();
    }
    for (FakeWebSocketPeer* peer : m_peers) {
        if (peer->isOpen()) {
            peer->close(1001, QStringLiteral("service closed"));
        }
    }
}

bool FakeService::isListening() const
{
    return m_server->isListening();
}

quint16 FakeService::port() const
{
    return m_server->serverPort();
}

QString FakeService::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

QUrl FakeService::url(const QString& path) const
{
    return QUrl(baseUrl() + path);
}

void FakeService::on(const QByteArray& method, const QString& path, const Reply& reply)
{
    on(method, path, QList<Reply>{reply});
}

void FakeService::on(const QByteArray& method, const QString& path, const QList<Reply>& sequence)
{
    if (sequence.isEmpty()) {
        qWarning("FakeService: empty reply sequence for %s %s; answering 500", method.constData(),
                 qPrintable(path));
    }
    Route route;
    route.method = method;
    route.path = path;
    route.prefix = path.endsWith(QLatin1Char('*'));
    route.replies = sequence.isEmpty() ? QList<Reply>{Reply::empty(500)} : sequence;
    addRoute(std::move(route));
}

void FakeService::on(const QByteArray& method, const QString& path, Handler handler)
{
    Route route;
    route.method = method;
    route.path = path;
    route.prefix = path.endsWith(QLatin1Char('*'));
    route.handler = std::move(handler);
    addRoute(std::move(route));
}

void FakeService::on(Matcher matches, Handler handler)
{
    Route route;
    route.matches = std::move(matches);
    route.handler = std::move(handler);
    addRoute(std::move(route));
}

void FakeService::onWhen(const QByteArray& method, const QString& path, Matcher condition,
                         Handler handler)
{
    Route route;
    route.method = method;
    route.path = path;
    route.prefix = path.endsWith(QLatin1Char('*'));
    route.condition = std::move(condition);
    route.handler = std::move(handler);
    addRoute(std::move(route));
}

void FakeService::clearRoutes()
{
    m_routes.clear();
}

void FakeService::answerEveryRequest(const Reply& reply, Matcher exempt)
{
    m_everyRequest = reply;
    m_everyRequestExempt = std::move(exempt);
}

void FakeService::stopAnsweringEveryRequest()
{
    m_everyRequest.reset();
    m_everyRequestExempt = {};
}

QString FakeService::issuedSecretsFile()
{
    return qEnvironmentVariable("KELD_ISSUED_SECRETS_FILE");
}

void FakeService::recordIssuedSecret(const QString& value)
{
    appendSecrets({value});
}

QList<FakeService::RecordedRequest> FakeService::requestsTo(const QByteArray& method,
                                                            const QString& path) const
{
    QList<RecordedRequest> result;
    for (const auto& request : m_requests) {
        if (request.method == method && request.path == path) {
            result.append(request);
        }
    }
    return result;
}

int FakeService::count(const QByteArray& method, const QString& path) const
{
    return static_cast<int>(
        std::count_if(m_requests.begin(), m_requests.end(), [&](const RecordedRequest& request) {
            return request.method == method && request.path == path;
        }));
}

void FakeService::clearRequests()
{
    m_requests.clear();
}

int FakeService::repliesUnderWay() const
{
    // One reply at a time on a connection: a busy one is making its reply.
    return static_cast<int>(
        std::count_if(m_connections.begin(), m_connections.end(), [](const auto& entry) {
            return entry.second->busy && !entry.second->hung && isOpen(entry.first);
        }));
}

void FakeService::addRoute(Route route)
{
    if (!route.matches && !route.condition) {
        std::erase_if(m_routes, [&](const Route& existing) {
            return !existing.matches && !existing.condition && existing.method == route.method &&
                   existing.path == route.path;
        });
    }
    m_routes.push_back(std::move(route));
}

FakeService::Route* FakeService::findRoute(const RecordedRequest& request)
{
    const auto pathMatches = [&request](const Route& route) {
        return route.method == request.method &&
               (route.prefix ? request.path.startsWith(route.path.chopped(1))
                             : route.path == request.path);
    };
    for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it) {
        if (it->condition && pathMatches(*it) && it->condition(request)) {
            return &*it;
        }
    }
    for (auto& route : m_routes) {
        if (!route.matches && !route.condition && !route.prefix && pathMatches(route)) {
            return &route;
        }
    }
    for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it) {
        if (it->condition) {
            continue;
        }
        if (it->matches) {
            if (it->matches(request)) {
                return &*it;
            }
        } else if (it->prefix && pathMatches(*it)) {
            return &*it;
        }
    }
    return nullptr;
}

FakeService::Reply FakeService::resolve(const RecordedRequest& request)
{
    if (m_everyRequest && !(m_everyRequestExempt && m_everyRequestExempt(request))) {
        return *m_everyRequest;
    }
    Route* route = findRoute(request);
    if (!route) {
        return Reply::bytes(
            jsonError(404, QStringLiteral("No route for %1 %2")
                               .arg(QString::fromLatin1(request.method), request.path)),
            404, "application/json");
    }
    const int call = route->calls++;
    if (route->handler) {
        // A copy: the handler may script routes and so move the route it came from.
        const Handler handler = route->handler;
        return handler(request);
    }
    return route->replies.at(std::min<qsizetype>(call, route->replies.size() - 1));
}

FakeService::Connection* FakeService::connectionOf(QTcpSocket* socket)
{
    const auto it = m_connections.find(socket);
    return it == m_connections.end() ? nullptr : it->second.get();
}

void FakeService::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        m_connections.emplace(socket, std::make_unique<Connection>());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] { m_connections.erase(socket); });
    }
}

void FakeService::onReadyRead(QTcpSocket* socket)
{
    Connection* connection = connectionOf(socket);
    if (!connection) {
        return;
    }
    if (connection->fresh) {
        // Peeked, not read: an upgraded connection must still hold its handshake.
        const QByteArray peeked = socket->peek(kMaxHeadBytes);
        const qsizetype end = peeked.indexOf("\r\n\r\n");
        if (end < 0 && peeked.size() < kMaxHeadBytes) {
            return;
        }
        connection->fresh = false;
        Head head;
        if (end >= 0 && parseHead(peeked, head) == Parse::done &&
            hasToken(headerValue(head.headers, "Upgrade"), "websocket")) {
            RecordedRequest request = toRecorded(head, {});
            if (findWebSocketRoute(request.path) && !m_everyRequest) {
                // The WebSocket server reads the handshake itself and takes the socket over.
                m_requests.append(request);
                m_pendingUpgrades.append(request);
                if (!issuedSecretsFile().isEmpty()) {
                    QStringList secrets;
                    for (const auto& [key, value] : request.query.queryItems(QUrl::FullyDecoded)) {
                        if (isSecretKey(key, false)) {
                            secrets.append(value);
                        }
                    }
                    appendSecrets(secrets);
                }
                QObject::disconnect(socket, nullptr, this, nullptr);
                QObject::disconnect(socket, &QTcpSocket::disconnected, socket,
                                    &QObject::deleteLater);
                m_connections.erase(socket);
                QPointer<QTcpSocket> guard(socket);
                Q_EMIT requestReceived(request);
                if (guard) {
                    m_webSocketServer->handleConnection(socket);
                }
                return;
            }
            answerUpgrade(socket);
            return;
        }
    }
    connection->buffer += socket->readAll();
    processBuffer(socket);
}

// An upgrade without an endpoint: the request is recorded and refused with 501.
void FakeService::answerUpgrade(QTcpSocket* socket)
{
    const QByteArray data = socket->readAll();
    Head head;
    if (parseHead(data, head) == Parse::done) {
        RecordedRequest request = toRecorded(head, {});
        m_requests.append(request);
        QPointer<QTcpSocket> guard(socket);
        Q_EMIT requestReceived(request);
        if (!guard) {
            return;
        }
    }
    Reply reply = Reply::bytes(jsonError(501, QStringLiteral("Upgrade not supported")), 501,
                               "application/json");
    sendReply(socket, reply, false);
}

void FakeService::processBuffer(QTcpSocket* socket)
{
    Connection* connection = connectionOf(socket);
    while (connection && !connection->busy && isOpen(socket)) {
        Head head;
        Parse state = parseHead(connection->buffer, head);
        if (state == Parse::incomplete && connection->buffer.size() > kMaxHeadBytes) {
            sendReply(socket, Reply::empty(431), false);
            return;
        }
        if (state == Parse::incomplete) {
            return;
        }
        QByteArray body;
        qsizetype end = 0;
        if (state == Parse::done) {
            state = parseBody(connection->buffer, head, body, end);
        }
        if (state == Parse::bad) {
            connection->buffer.clear();
            sendReply(socket, Reply::empty(400), false);
            return;
        }
        if (state == Parse::incomplete) {
            if (!connection->continueSent &&
                sameName(headerValue(head.headers, "Expect"), "100-continue")) {
                connection->continueSent = true;
                socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            }
            return;
        }
        connection->buffer.remove(0, end);
        connection->continueSent = false;
        connection->busy = true;
        const bool keepAlive = wantsKeepAlive(head);
        dispatch(socket, toRecorded(std::move(head), std::move(body)), keepAlive);
        connection = connectionOf(socket);
    }
}

void FakeService::dispatch(QTcpSocket* socket, RecordedRequest request, bool keepAlive)
{
    m_requests.append(request);
    QPointer<QTcpSocket> guard(socket);
    Q_EMIT requestReceived(request);
    if (!guard || !connectionOf(socket)) {
        return;
    }
    const Reply reply = resolve(request);
    if (!issuedSecretsFile().isEmpty()) {
        QStringList secrets;
        const QByteArray authorization = request.header("Authorization");
        if (authorization.startsWith("Bearer ")) {
            secrets.append(QString::fromUtf8(authorization.mid(7)));
        }
        collectBodySecrets(request.body, false, secrets);
        for (const auto& [key, value] : request.query.queryItems(QUrl::FullyDecoded)) {
            if (isSecretKey(key, false)) {
                secrets.append(value);
            }
        }
        collectBodySecrets(reply.body, reply.status >= 400, secrets);
        appendSecrets(secrets);
    }
    const bool keep = keepAlive && reply.cut == Cut::none;
    after(socket, reply.delay, [this, socket, reply, keep] { sendReply(socket, reply, keep); });
}

// A reply on its way: the pieces of its body, each written after its delay.
struct FakeService::Outgoing {
    struct Piece {
        QByteArray data;
        std::chrono::milliseconds delay{0};
    };
    Reply reply;
    QList<Piece> pieces;
    bool chunked = false;
    bool keepAlive = false;
    // Body bytes written so far.
    qsizetype sent = 0;
};

void FakeService::sendReply(QTcpSocket* socket, const Reply& reply, bool keepAlive)
{
    if (!isOpen(socket)) {
        return;
    }
    if (reply.cut == Cut::beforeReply) {
        socket->disconnectFromHost();
        return;
    }
    if ((reply.cut == Cut::reset || reply.cut == Cut::hang) && reply.cutAfter < 0) {
        endCut(socket, reply.cut);
        return;
    }
    const QByteArray connectionValue = keepAlive ? "keep-alive" : "close";
    auto out = std::make_shared<Outgoing>();
    out->reply = reply;
    out->keepAlive = keepAlive;
    out->chunked = !reply.chunks.isEmpty();
    const QByteArray body = bodyForbidden(reply.status) ? QByteArray() : reply.body;
    if (out->chunked) {
        socket->write(
            buildHead(reply, {{"Transfer-Encoding", "chunked"}, {"Connection", connectionValue}}));
        socket->flush();
        for (const Chunk& chunk : reply.chunks) {
            out->pieces.append({chunk.data, chunk.delay});
        }
    } else {
        QList<Header> framing{{"Connection", connectionValue}};
        if (!bodyForbidden(reply.status)) {
            // A cut body needs at least one byte still owed.
            const qsizetype declared =
                reply.cut == Cut::midBody ? std::max<qsizetype>(body.size(), 1) : body.size();
            framing.prepend({"Content-Length", QByteArray::number(declared)});
        }
        if (reply.cut == Cut::midBody) {
            socket->write(buildHead(reply, framing) + body.left(body.size() / 2));
            socket->disconnectFromHost();
            return;
        }
        if (reply.bytesPerSecond <= 0 && !cutsAfterBytes(reply.cut)) {
            socket->write(buildHead(reply, framing) + body);
            finishReply(socket, keepAlive);
            return;
        }
        socket->write(buildHead(reply, framing));
        socket->flush();
        out->pieces.append({body, std::chrono::milliseconds(0)});
    }
    if (reply.bytesPerSecond > 0) {
        // Ten pieces a second, or one byte a piece for slower rates.
        const qsizetype step = std::max(1, reply.bytesPerSecond / 10);
        const std::chrono::milliseconds interval(step * 1000 / reply.bytesPerSecond);
        QList<Outgoing::Piece> pieces;
        for (const auto& piece : out->pieces) {
            for (qsizetype at = 0; at < piece.data.size(); at += step) {
                pieces.append(
                    {piece.data.mid(at, step), at == 0 ? piece.delay + interval : interval});
            }
        }
        out->pieces = pieces;
    }
    sendPiece(socket, std::move(out), 0);
}

void FakeService::sendPiece(QTcpSocket* socket, std::shared_ptr<Outgoing> out, int index)
{
    const Reply& reply = out->reply;
    if (index == out->pieces.size()) {
        if (cutsAfterBytes(reply.cut)) {
            endCut(socket, reply.cut);
            return;
        }
        if (out->chunked) {
            if (reply.cut == Cut::midBody) {
                socket->disconnectFromHost();
                return;
            }
            socket->write("0\r\n\r\n");
        }
        finishReply(socket, out->keepAlive);
        return;
    }
    const auto delay = out->pieces.at(index).delay;
    after(socket, delay, [this, socket, out, index] {
        if (!isOpen(socket)) {
            return;
        }
        const Reply& reply = out->reply;
        const QByteArray& data = out->pieces.at(index).data;
        QByteArray part = data;
        bool cutHere = false;
        if (cutsAfterBytes(reply.cut) && out->sent + data.size() >= reply.cutAfter) {
            part = data.left(std::max<qsizetype>(0, reply.cutAfter - out->sent));
            cutHere = part.size() < data.size() || index + 1 < out->pieces.size();
        }
        // An empty chunk would read as the end of the body: only its delay is kept.
        if (!part.isEmpty()) {
            if (out->chunked) {
                QByteArray framed = QByteArray::number(data.size(), 16) + "\r\n" + part;
                if (part.size() == data.size()) {
                    framed += "\r\n";
                }
                socket->write(framed);
            } else {
                socket->write(part);
            }
            socket->flush();
            out->sent += part.size();
        }
        if (cutHere) {
            endCut(socket, reply.cut);
            return;
        }
        sendPiece(socket, out, index + 1);
    });
}

void FakeService::endCut(QTcpSocket* socket, Cut how)
{
    if (Connection* connection = connectionOf(socket); connection && how == Cut::hang) {
        connection->hung = true;
    }
    socket->flush();
    if (how == Cut::reset) {
        resetConnection(socket);
    } else if (how != Cut::hang) {
        socket->disconnectFromHost();
    }
    // A hanging connection stays busy: nothing more is read or written on it.
}

void FakeService::resetHanging(const QByteArray& bytes)
{
    std::vector<QTcpSocket*> hanging;
    for (const auto& entry : m_connections) {
        if (entry.second->hung && isOpen(entry.first)) {
            hanging.push_back(entry.first);
        }
    }
    for (QTcpSocket* socket : hanging) {
        if (!bytes.isEmpty()) {
            socket->write(bytes);
            socket->flush();
        }
        // In the same turn as the write, with no moment for the client to read first.
        abortWithReset(socket);
    }
}

void FakeService::finishReply(QTcpSocket* socket, bool keepAlive)
{
    if (!keepAlive) {
        socket->disconnectFromHost();
        return;
    }
    if (Connection* connection = connectionOf(socket)) {
        connection->busy = false;
    }
    // Queued: the next pipelined request is answered from the event loop, not nested in this one.
    QTimer::singleShot(0, socket, [this, socket] { processBuffer(socket); });
}

// --- WebSockets --------------------------------------------------------------------------------

void FakeService::onWebSocket(const QString& path, WebSocketHandler handler)
{
    WebSocketRoute route;
    route.prefix = path.endsWith(QLatin1Char('*'));
    route.path = route.prefix ? path.chopped(1) : path;
    route.handler = std::move(handler);
    m_webSocketRoutes.push_back(std::move(route));
}

void FakeService::setWebSocketSubprotocols(const QStringList& protocols)
{
    m_webSocketServer->setSupportedSubprotocols(protocols);
}

QList<FakeWebSocketPeer*> FakeService::webSocketPeers() const
{
    return m_peers;
}

const FakeService::WebSocketRoute* FakeService::findWebSocketRoute(const QString& path) const
{
    const WebSocketRoute* found = nullptr;
    for (const WebSocketRoute& route : m_webSocketRoutes) {
        if (route.prefix ? path.startsWith(route.path) : path == route.path) {
            // Exact routes win over prefixes; the latest of each kind wins.
            if (!found || !route.prefix || found->prefix) {
                found = &route;
            }
        }
    }
    return found;
}

void FakeService::onWebSocketConnection()
{
    while (QWebSocket* socket = m_webSocketServer->nextPendingConnection()) {
        const QString path = socket->requestUrl().path(QUrl::FullyEncoded);
        RecordedRequest request;
        for (qsizetype i = 0; i < m_pendingUpgrades.size(); ++i) {
            if (m_pendingUpgrades.at(i).path == path) {
                request = m_pendingUpgrades.takeAt(i);
                break;
            }
        }
        auto* peer = new FakeWebSocketPeer(socket, std::move(request), this);
        m_peers.append(peer);
        if (const WebSocketRoute* route = findWebSocketRoute(path)) {
            const WebSocketHandler handler = route->handler;
            if (handler) {
                handler(*peer);
            }
        }
        Q_EMIT webSocketOpened(peer);
    }
}

FakeWebSocketPeer::FakeWebSocketPeer(QWebSocket* socket, FakeService::RecordedRequest request,
                                     QObject* parent)
    : QObject(parent)
    , m_socket(socket)
    , m_request(std::move(request))
{
    socket->setParent(this);
    connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        received({false, text.toUtf8()});
    });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray& bytes) {
        received({true, bytes});
    });
    connect(socket, &QWebSocket::disconnected, this, [this] {
        if (!m_open) {
            return;
        }
        m_open = false;
        if (!m_closedByServer) {
            m_clientCloseCode = int(m_socket->closeCode());
        }
        Q_EMIT disconnected();
    });
}

FakeWebSocketPeer::~FakeWebSocketPeer()
{
    m_socket->disconnect(this);
    m_socket->abort();
}

QString FakeWebSocketPeer::subprotocol() const
{
    return m_socket->subprotocol();
}

QList<nlohmann::ordered_json> FakeWebSocketPeer::textMessages() const
{
    QList<nlohmann::ordered_json> out;
    for (const Frame& frame : m_frames) {
        if (frame.binary) {
            continue;
        }
        auto parsed = nlohmann::ordered_json::parse(frame.data.toStdString(), nullptr, false);
        if (!parsed.is_discarded()) {
            out.append(std::move(parsed));
        }
    }
    return out;
}

QStringList FakeWebSocketPeer::textTypes() const
{
    QStringList out;
    for (const auto& message : textMessages()) {
        if (message.is_object() && message.contains("type") && message["type"].is_string()) {
            out.append(QString::fromStdString(message["type"].get<std::string>()));
        }
    }
    return out;
}

int FakeWebSocketPeer::binaryFrameCount() const
{
    return int(
        std::count_if(m_frames.begin(), m_frames.end(), [](const Frame& f) { return f.binary; }));
}

void FakeWebSocketPeer::onType(const QString& type, std::function<void(FakeWebSocketPeer&)> reply)
{
    m_typeReplies.emplace_back(type, std::move(reply));
}

void FakeWebSocketPeer::sendText(const QByteArray& text)
{
    if (m_open) {
        m_socket->sendTextMessage(QString::fromUtf8(text));
    }
}

void FakeWebSocketPeer::sendJson(const nlohmann::ordered_json& message)
{
    sendText(QByteArray::fromStdString(message.dump()));
}

void FakeWebSocketPeer::sendBinary(const QByteArray& bytes)
{
    if (m_open) {
        m_socket->sendBinaryMessage(bytes);
    }
}

void FakeWebSocketPeer::close(int code, const QString& reason)
{
    if (!m_open) {
        return;
    }
    m_closedByServer = true;
    m_socket->close(QWebSocketProtocol::CloseCode(code), reason);
}

void FakeWebSocketPeer::received(Frame frame)
{
    m_frames.append(frame);
    if (m_script) {
        const FrameScript script = m_script;
        script(*this, frame);
    }
    if (!frame.binary) {
        const auto parsed = nlohmann::ordered_json::parse(frame.data.toStdString(), nullptr, false);
        if (parsed.is_object() && parsed.contains("type") && parsed["type"].is_string()) {
            const QString type = QString::fromStdString(parsed["type"].get<std::string>());
            const auto replies = m_typeReplies;
            for (const auto& [wanted, reply] : replies) {
                if (wanted == type) {
                    reply(*this);
                }
            }
        }
    }
    Q_EMIT frameReceived();
}
