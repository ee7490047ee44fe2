#include "services/net/dio_client.h"

#include "config/brand_config.h"
#include "config/env_config.h"
#include "models/session_context.h"
#include "services/app_wide/ui_bridge.h"
#include "services/net/dio_error_rules.h"
#include "services/net/dio_exception.h"
#include "services/net/dio_transfer_watch.h"
#include "services/net/http_transport.h"
#include "services/net/logged_call.h"
#include "services/rest/auth/brand_mismatch_exception.h"
#include "services/stores/file_logger.h"
#include "services/stores/preferences_store.h"
#include "services/stores/secure_store.h"
#include "services/stores/session_keys.h"
#include "utils/async_errors.h"
#include "utils/http_access.h"
#include "utils/json_read.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/log_redaction.h"
#include "utils/reply_finished.h"
#include "utils/single_flight.h"
#include "utils/token_expiry.h"
#include "utils/settled.h"

#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QUrlQuery>

#include <QCoroTimer>

#include <nlohmann/json.hpp>

#include <stdexcept>

using namespace DioErrorRules;

namespace {

// A token that expires within this margin counts as expired.
constexpr qint64 kExpiryMarginMillis = 10000;
constexpr qint64 kDefaultLifetimeSeconds = 86400;
constexpr int kLoggedDataLimit = 200;
constexpr qint64 kDioReplyCapMebibyte = 1024 * 1024;
// The most of a reply's body taken from it in one turn of the event loop: well under a
// millisecond of copying.
constexpr qint64 kDioReplySliceBytes = 512 * 1024;

// "32 MiB", or the bytes when the cap is no whole number of MiB.
QString dioReplyCapText(qint64 cap)
{
    if (cap >= kDioReplyCapMebibyte && cap % kDioReplyCapMebibyte == 0) {
        return QStringLiteral("%1 MiB").arg(cap / kDioReplyCapMebibyte);
    }
    return QStringLiteral("%1 bytes").arg(cap);
}

// The calls that open a session (sign-in, sign-up, the code and password-reset steps) and the
// refresh itself: the token step never runs for them, so a stale session never delays or
// refreshes ahead of a sign-in. Matched as whole path segments.
const QStringList kDioClientSessionlessPaths = {
    QStringLiteral("/auth/login"),       QStringLiteral("/auth/signup"),
    QStringLiteral("/auth/refresh"),     QStringLiteral("/auth/reset-password"),
    QStringLiteral("/auth/google"),      QStringLiteral("/auth/twitter"),
    QStringLiteral("/auth/facebook"),    QStringLiteral("/oauth/verify-email"),
    QStringLiteral("/oauth/verify-otp"),
};

std::unique_ptr<DioClient>& storage()
{
    static std::unique_ptr<DioClient> client;
    return client;
}

DioClient::SessionSeams& seams()
{
    static DioClient::SessionSeams value;
    return value;
}

DioClient::SessionHooks& sessionHooks()
{
    static DioClient::SessionHooks value;
    return value;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString methodText(const HttpRequest& request)
{
    return QString::fromLatin1(request.method);
}

bool isAbsolute(const QString& path)
{
    const QString lower = path.toLower();
    return lower.startsWith(QLatin1String("http://")) ||
           lower.startsWith(QLatin1String("https://")) ||
           lower.startsWith(QLatin1String("ws://")) || lower.startsWith(QLatin1String("wss://"));
}

bool isSessionlessCall(const QString& path)
{
    const QString route =
        isAbsolute(path) ? QUrl(path).path() : path.section(QLatin1Char('?'), 0, 0);
    for (const auto& sessionless : kDioClientSessionlessPaths) {
        if (route.endsWith(sessionless) || route.contains(sessionless + QLatin1Char('/'))) {
            return true;
        }
    }
    return false;
}

// The address the request goes to, with its query.
QUrl resolveTarget(const HttpRequest& request)
{
    QString address = request.path;
    if (!isAbsolute(address)) {
        QString base = EnvConfig::apiBaseUrl();
        if (base.endsWith(QLatin1Char('/'))) {
            base.chop(1);
        }
        address = base + DioClient::url(address);
    }
    QUrl target(address);
    if (!request.query.isEmpty()) {
        // QUrlQuery leaves "+" raw, which form-decoding servers read as a space; "%2B" is
        // kept as written, so it is the only character encoded here.
        const auto plusEncoded = [](QString text) {
            return text.replace(QLatin1Char('+'), QLatin1String("%2B"));
        };
        QUrlQuery query(target);
        for (const auto& [key, value] : request.query) {
            query.addQueryItem(plusEncoded(key), plusEncoded(value));
        }
        target.setQuery(query);
    }
    return target;
}

// Whether the address is one of the four configured hosts (scheme, host and port all equal):
// only those receive the session token and the delegation headers.
bool isConfiguredHostForDioClient(const QUrl& target)
{
    const auto portOf = [](const QUrl& url) {
        const QString scheme = url.scheme();
        return url.port(scheme == QLatin1String("http") || scheme == QLatin1String("ws") ? 80
                                                                                         : 443);
    };
    for (const MicroserviceHost host : {MicroserviceHost::api, MicroserviceHost::auth,
                                        MicroserviceHost::ai, MicroserviceHost::sm}) {
        const QUrl base(DioClient::baseUrlFor(host));
        if (base.scheme() == target.scheme() && base.host() == target.host() &&
            portOf(base) == portOf(target)) {
            return true;
        }
    }
    return false;
}

// A "." or ".." segment (also written with %2E) would let the service, or a proxy, normalise
// the request onto another path than the one built.
bool hasDotSegmentForDioClient(const QUrl& target)
{
    // Split while "/" inside a segment is still %2F: an id such as "a/../b" encoded into one
    // segment is no dot segment.
    for (const QByteArray& encoded : target.path(QUrl::FullyEncoded).toLatin1().split('/')) {
        const QByteArray segment = QByteArray::fromPercentEncoding(encoded);
        if (segment == "." || segment == "..") {
            return true;
        }
    }
    return false;
}

// What a failure's log line tells of its body: the body (redacted, cut short), or for a request
// whose refusals may echo its secrets only the error code.
QString loggedErrorBody(const DioException& error)
{
    if (!error.request().logErrorStatusOnly) {
        return loggableBody(error);
    }
    const std::optional<QString> code = errorCode(error);
    return QStringLiteral("code=") +
           (code ? redactSensitive(code->left(64)) : QStringLiteral("none"));
}

QString loggableUrl(const HttpRequest& request)
{
    return loggablePath(resolveTarget(request).toString());
}

// " [Data: <rendering>]" for the request line; JSON through redactData, other bodies by their
// shape only (never their bytes).
QString dataPart(const HttpRequest& request)
{
    QString rendering;
    if (request.json && !request.json->is_null()) {
        rendering = redactData(*request.json);
    } else if (!request.rawBody.isEmpty()) {
        rendering = QStringLiteral("<%1 bytes").arg(request.rawBody.size());
        if (!request.rawContentType.isEmpty()) {
            rendering += QStringLiteral(", ") + QString::fromLatin1(request.rawContentType);
        }
        rendering += QLatin1Char('>');
    } else if (!request.multipart.isEmpty()) {
        QStringList names;
        for (const auto& field : request.multipart) {
            names.append(QString::fromLatin1(field.name));
        }
        rendering =
            QStringLiteral("FormData(") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
    } else {
        return {};
    }
    if (rendering.size() <= kLoggedDataLimit) {
        return QStringLiteral(" [Data: ") + rendering + QLatin1Char(']');
    }
    return QStringLiteral(" [Data: ") + rendering.left(kLoggedDataLimit) + QStringLiteral("...]");
}

// A read that counts a failing store as an absent entry.
QCoro::Task<std::optional<QString>> readQuietly(QString key)
{
    const RestCall::FailureLine line{&lcNet(),
                                     QStringLiteral("[DioClient] secure store read failed for ") +
                                         key + QStringLiteral(": ")};
    return RestCall::orElse(
        RestCall::guarded(line, [key] { return SecureStore::instance().read(key); }),
        std::optional<QString>());
}

QCoro::Task<void> removeQuietly(QString key)
{
    const RestCall::FailureLine line{&lcNet(),
                                     QStringLiteral("[DioClient] secure store delete failed for ") +
                                         key + QStringLiteral(": ")};
    return RestCall::orNothing(
        RestCall::guarded(line, [key] { return SecureStore::instance().remove(key); }));
}

DioExceptionType typeOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        return DioExceptionType::connectionError;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return DioExceptionType::connectionTimeout;
    case QNetworkReply::SslHandshakeFailedError:
        return DioExceptionType::badCertificate;
    case QNetworkReply::OperationCanceledError:
        return DioExceptionType::cancel;
    default:
        return DioExceptionType::unknown;
    }
}

// Failures of the connection itself (Qt's codes below 200), as opposed to an HTTP status that
// Qt also reports as an error. A reply cut after its head still has a status: it must not pass
// as a success with half a body.
bool isTransportError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && static_cast<int>(error) < 200;
}

// The network access may end a reply whose connection broke off after the head without an error
// (seen after a reset on a request it had sent again): a success whose body is shorter than the
// length its head stated is a broken connection, whether the body was read at the end or handed
// to a chunk reader as it came (`received` counts it either way). Only a body the network access
// did not decode is measured; a decoded one has another length than the one stated.
bool bodyCutShort(const HttpReply& reply, qint64 received)
{
    if (reply.operation() == QNetworkAccessManager::HeadOperation) {
        return false;
    }
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity") {
        return false;
    }
    bool ok = false;
    const qint64 stated = reply.rawHeader("Content-Length").trimmed().toLongLong(&ok);
    return ok && received < stated;
}

QCoro::Task<void> refreshSessionContextQuietly()
{
    const RestCall::FailureLine line{
        &lcNet(), QStringLiteral("[DioClient] session context refresh failed: ")};
    return RestCall::orNothing(RestCall::guarded(line.atDebugLevel(), []() -> QCoro::Task<void> {
        // A copy: the hooks may be replaced while the read is suspended.
        if (const auto refresh = sessionHooks().refreshSessionContext) {
            co_await refresh();
        }
    }));
}

// The "Reconnect" action of the lapsed-connection toast.
QCoro::Task<void> reconnect(QString provider)
{
    const RestCall::FailureLine line{&lcNet(), QStringLiteral("[DioClient] reconnect failed: ")};
    return RestCall::orNothing(
        RestCall::guarded(line.atDebugLevel(), [provider]() mutable -> QCoro::Task<void> {
            // A copy: the hooks may be replaced while the reconnection is suspended.
            if (const auto reconnectAccount = sessionHooks().reconnectAccount) {
                co_await reconnectAccount(std::move(provider));
            }
        }));
}

QCoro::Task<void> runBrandDialog(BrandMismatchException refusal)
{
    const QString name = BrandConfig::displayNameFor(refusal.correctBrand());
    const QString link = BrandConfig::storeLink(refusal.correctBrand());
    UiBridge::ChoiceDialog dialog{
        QStringLiteral("Wrong App"),
        QStringLiteral("Your account is registered on ") + name +
            QStringLiteral(". Please download and use the ") + name +
            QStringLiteral(" app to sign in."),
        QStringLiteral("warning"),
        {QStringLiteral("OK"), QStringLiteral("Get ") + name},
    };
    const auto answer = co_await UiBridge::instance().choose(dialog);
    if (answer == 1) {
        // Whether the platform took the address is not reported further.
        UiBridge::instance().openExternal(QUrl(link));
    }
}

} // namespace

struct DioClient::Private {
    // Where the access lives, so that it ends with the client.
    QObject owner;
    // Made on the first request: the network module is loaded then, not at start. Redirects
    // stay on the origin they start from: another host must never receive the token, the
    // delegation headers or a re-sent body.
    LazyHttpAccess network{&owner, QNetworkRequest::SameOriginRedirectPolicy};
    bool initialized = false;
    DioTransferWatch::Limits limits{kDefaultTimeout, kDefaultTimeout, kDefaultTimeout};
    SingleFlight<RefreshResult> refresh;
    // Numbers the refresh flights; the last refused one that has signed out.
    quint64 refreshFlights = 0;
    quint64 signedOutFlight = 0;
    bool logoutInProgress = false;
    // Set on a client made over a transport: its requests never reach the network.
    std::shared_ptr<HttpTransport> transport;
};

DioClient::DioClient()
    : d(std::make_unique<Private>())
{
}

DioClient::~DioClient() = default;

std::shared_ptr<DioClient> DioClient::overTransport(std::shared_ptr<HttpTransport> transport)
{
    std::shared_ptr<DioClient> client(new DioClient());
    client->d->transport = std::move(transport);
    return client;
}

DioClient& DioClient::instance()
{
    auto& client = storage();
    if (!client) {
        client.reset(new DioClient());
    }
    return *client;
}

QCoro::Task<void> DioClient::init()
{
    auto& self = instance();
    if (self.d->initialized) {
        co_return;
    }
    consolePrint(lcNet(), QStringLiteral("[DioClient] Initializing interceptors..."));
    self.d->limits = {kDefaultTimeout, kDefaultTimeout, kDefaultTimeout};
    self.d->initialized = true;
}

bool DioClient::isInitialized()
{
    return instance().d->initialized;
}

QString DioClient::url(const QString& path, MicroserviceHost host)
{
    if (isAbsolute(path)) {
        return path;
    }
    const QString rooted = path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
    if (host == defaultHost) {
        return rooted;
    }
    QString base = baseUrlFor(host);
    if (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return base + rooted;
}

QString DioClient::baseUrlFor(MicroserviceHost host)
{
    switch (host) {
    case MicroserviceHost::api:
        return EnvConfig::apiBaseUrl();
    case MicroserviceHost::auth:
        return EnvConfig::authBaseUrl();
    case MicroserviceHost::ai:
        return EnvConfig::aiBaseUrl();
    case MicroserviceHost::sm:
        return EnvConfig::smBaseUrl();
    }
    return EnvConfig::apiBaseUrl();
}

// Before init() a request goes out as given: no hooks, no log lines, no token.
QCoro::Task<HttpResponse> DioClient::request(HttpRequest request)
{
    // Read before the first suspension: the ambient token is set only while the caller runs.
    if (!request.cancelToken) {
        request.cancelToken = HttpCancelToken::ambient();
    }
    if (!d->initialized) {
        HttpResponse response = co_await send(request);
        co_return response;
    }
    co_await onRequest(request);
    std::optional<DioException> failure;
    try {
        HttpResponse response = co_await send(request);
        onResponse(request, response);
        co_return response;
    } catch (const DioException& error) {
        failure.emplace(error);
    }
    auto outcome = co_await onError(*failure);
    if (outcome.healed) {
        co_return HttpResponse(*outcome.healed);
    }
    if (outcome.replacement) {
        throw DioException(*outcome.replacement);
    }
    throw DioException(*failure);
}

QCoro::Task<HttpResponse> DioClient::sendThroughTransport(std::shared_ptr<HttpTransport> transport,
                                                          HttpRequest request)
{
    HttpTransportReply reply;
    try {
        auto fetching = transport->fetch(request);
        reply = co_await std::move(fetching);
    } catch (const DioException&) {
        throw;
    } catch (const std::exception& error) {
        throw DioException(DioExceptionType::unknown, request, std::nullopt,
                           QString::fromUtf8(error.what()));
    }
    if (request.cancelToken && request.cancelToken->isCancelled()) {
        throw DioException(DioExceptionType::cancel, request, std::nullopt,
                           QStringLiteral("The request was cancelled"));
    }
    QByteArray type;
    for (const auto& [name, value] : reply.headers) {
        if (name.compare("content-type", Qt::CaseInsensitive) == 0) {
            type = value.toLower();
            break;
        }
    }
    nlohmann::ordered_json data;
    bool malformed = false;
    if (!request.rawResponse && !reply.body.isEmpty()) {
        if (type.contains("json")) {
            data = nlohmann::ordered_json::parse(reply.body.constBegin(), reply.body.constEnd(),
                                                 nullptr, false);
            malformed = data.is_discarded() || !JsonRead::nestsWithin(data);
            if (malformed) {
                data = reply.body.toStdString();
            }
        } else {
            data = reply.body.toStdString();
        }
    }
    HttpResponse response(reply.statusCode, std::move(reply.headers), reply.body, std::move(data));
    if (!response.isSuccess()) {
        throw DioException(DioExceptionType::badResponse, request, response,
                           QStringLiteral("The service answered %1").arg(response.statusCode()));
    }
    if (malformed) {
        throw DioException(DioExceptionType::unknown, request, response,
                           QStringLiteral("The service sent malformed JSON"));
    }
    co_return response;
}

QCoro::Task<HttpResponse> DioClient::send(const HttpRequest& request)
{
    if (d->transport) {
        auto sending = sendThroughTransport(d->transport, request);
        co_return co_await std::move(sending);
    }
    const QUrl target = resolveTarget(request);
    if (hasDotSegmentForDioClient(target)) {
        throw DioException(
            DioExceptionType::unknown, request, std::nullopt,
            QStringLiteral("Refused an address with a \".\" or \"..\" path segment"));
    }
    // The body goes with the method, whatever the method: the client sends every request so.
    HttpOutgoing wire{.url = target, .method = request.method, .customVerb = true};
    if (request.json) {
        wire.body = QByteArray::fromStdString(request.json->dump());
        wire.headers.append(
            {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    } else if (!request.rawBody.isEmpty()) {
        wire.body = request.rawBody;
        if (!request.rawContentType.isEmpty()) {
            wire.headers.append({QByteArrayLiteral("Content-Type"), request.rawContentType});
        }
    } else if (!request.multipart.isEmpty()) {
        wire.multipart = request.multipart;
    }
    for (const auto& [name, value] : request.headers) {
        wire.headers.append({name, value});
    }

    HttpAccess* access = nullptr;
    try {
        access = &network();
    } catch (const std::exception& failure) {
        throw DioException(DioExceptionType::unknown, request, std::nullopt,
                           QString::fromUtf8(failure.what()));
    }
    HttpReply* raw = access->send(wire);
    if (request.onSendProgress) {
        QObject::connect(raw, &HttpReply::uploadProgress, raw, request.onSendProgress);
    }
    // Set once the chunk reader has had enough: later bytes are dropped unread.
    const auto readerStopped = std::make_shared<bool>(false);
    // The body's bytes handed to the chunk reader, for the check of a body cut short.
    const auto handed = std::make_shared<qint64>(0);
    const auto handChunks = [raw, readerStopped, handed, onChunk = request.onReplyChunk] {
        if (*readerStopped) {
            raw->readAll();
            return;
        }
        const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 200 || status > 299) {
            // Kept for the error's body.
            return;
        }
        const QByteArray bytes = raw->readAll();
        *handed += bytes.size();
        if (!bytes.isEmpty() && !onChunk(bytes)) {
            *readerStopped = true;
            // Not inside readyRead: abort() finishes the reply synchronously.
            QMetaObject::invokeMethod(raw, &HttpReply::abort, Qt::QueuedConnection);
        }
    };
    if (request.onReplyChunk) {
        QObject::connect(raw, &HttpReply::readyRead, raw, handChunks);
    }
    const std::shared_ptr<HttpCancelToken> cancelToken = request.cancelToken;
    if (cancelToken) {
        if (cancelToken->isCancelled()) {
            raw->abort();
        }
    }
    const quint64 abortId = cancelToken ? cancelToken->addAbort([reply = QPointer<HttpReply>(raw)] {
        if (reply) {
            reply->abort();
        }
    })
                                        : 0;
    const auto forgetAbort = qScopeGuard([cancelToken, abortId] {
        if (cancelToken) {
            cancelToken->removeAbort(abortId);
        }
    });
    // The reply may finish inside one of its own calls (abort() on a time-out emits finished()
    // synchronously), so it is never deleted while that call runs.
    const auto deleteLater = [](HttpReply* r) { r->deleteLater(); };
    std::unique_ptr<HttpReply, decltype(deleteLater)> reply(raw, deleteLater);
    const qint64 maxReplyBytes = request.maxReplyBytes.value_or(HttpRequest::kDefaultMaxReplyBytes);
    const DioTransferWatch watch(reply.get(), {request.connectTimeout.value_or(d->limits.connect),
                                               request.sendTimeout.value_or(d->limits.send),
                                               request.receiveTimeout.value_or(d->limits.receive),
                                               request.receiveTotalTimeout.value_or(
                                                   HttpRequest::kDefaultReceiveTotalTimeout),
                                               maxReplyBytes});
    // Without a chunk reader the body is taken from the reply as it arrives, into room for all
    // of it when its length is told and within the cap: copying a large body out in one piece
    // once it has all come holds the interface thread for as long as that copy takes. The reply
    // signals once for all the data that came while the thread was busy (megabytes over a fast
    // link), so each turn of the event loop takes at most one slice and leaves the rest for the
    // next turn.
    const auto arrived = std::make_shared<QByteArray>();
    // Takes one slice of what the reply holds; whether more is left.
    const auto takeSlice = [raw, arrived] {
        const qint64 available = raw->bytesAvailable();
        if (available <= 0) {
            return false;
        }
        const qint64 slice = std::min(available, kDioReplySliceBytes);
        const qsizetype had = arrived->size();
        arrived->resize(had + slice);
        const qint64 read = raw->read(arrived->data() + had, slice);
        arrived->resize(had + std::max<qint64>(0, read));
        return read > 0 && available > slice;
    };
    if (!request.onReplyChunk) {
        const qint64 roomFor =
            maxReplyBytes > 0 ? maxReplyBytes : HttpRequest::kDefaultMaxReplyBytes;
        // Takes the next slice on the next turn; owned by the reply.
        auto* later = new QTimer(raw);
        later->setSingleShot(true);
        later->setInterval(0);
        QObject::connect(later, &QTimer::timeout, raw, [later, takeSlice] {
            if (takeSlice()) {
                later->start();
            }
        });
        QObject::connect(
            raw, &HttpReply::readyRead, raw, [raw, arrived, roomFor, later, takeSlice] {
                if (arrived->isEmpty()) {
                    bool told = false;
                    const qint64 length =
                        raw->header(QNetworkRequest::ContentLengthHeader).toLongLong(&told);
                    if (told && length > 0 && length <= roomFor) {
                        arrived->reserve(length);
                    }
                }
                if (!later->isActive() && takeSlice()) {
                    later->start();
                }
            });
        if (!reply->isFinished()) {
            co_await replyFinished(reply.get());
        }
        // What is still held is taken a slice a turn, as while it arrived. The reply goes with
        // its client, which may be gone by the next turn.
        const QPointer<HttpReply> alive(raw);
        while (takeSlice()) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            if (!alive) {
                (void)reply.release();
                throw DioException(DioExceptionType::cancel, request, std::nullopt,
                                   QStringLiteral("The request was cancelled"));
            }
        }
        later->stop();
    } else if (!reply->isFinished()) {
        co_await replyFinished(reply.get());
    }

    if (cancelToken && cancelToken->isCancelled()) {
        throw DioException(DioExceptionType::cancel, request, std::nullopt,
                           QStringLiteral("The request was cancelled"));
    }
    if (request.onReplyChunk && !*readerStopped && !isTransportError(reply->error())) {
        handChunks();
    }
    // The watch sees only what the reply still holds; what was taken from it counts too.
    if (watch.exceededCap() ||
        (maxReplyBytes > 0 && arrived->size() + reply->bytesAvailable() > maxReplyBytes)) {
        throw DioException(DioExceptionType::unknown, request, std::nullopt,
                           QStringLiteral("The reply was larger than ") +
                               dioReplyCapText(maxReplyBytes));
    }

    if (const auto expired = watch.expired()) {
        throw DioException(
            *expired, request, std::nullopt,
            QStringLiteral("The request timed out (%1)").arg(dioExceptionTypeName(*expired)));
    }
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (*readerStopped && statusAttribute.isValid()) {
        QList<std::pair<QByteArray, QByteArray>> headers;
        for (const auto& pair : reply->rawHeaderPairs()) {
            headers.append({pair.first, pair.second});
        }
        co_return HttpResponse(statusAttribute.toInt(), std::move(headers), QByteArray(),
                               nlohmann::ordered_json());
    }
    if (!statusAttribute.isValid() || isTransportError(reply->error())) {
        throw DioException(typeOf(reply->error()), request, std::nullopt, reply->errorString());
    }
    QByteArray bytes = std::move(*arrived);
    bytes.append(reply->readAll());
    const int status = statusAttribute.toInt();
    const qint64 received = request.onReplyChunk ? *handed : bytes.size();
    if (status >= 200 && status <= 299 && bodyCutShort(*reply, received)) {
        throw DioException(DioExceptionType::connectionError, request, std::nullopt,
                           QStringLiteral("The connection broke off before the whole reply "
                                          "arrived"));
    }
    QList<std::pair<QByteArray, QByteArray>> headers;
    for (const auto& pair : reply->rawHeaderPairs()) {
        headers.append({pair.first, pair.second});
    }
    nlohmann::ordered_json data;
    bool malformed = false;
    if (!request.rawResponse && !bytes.isEmpty()) {
        const QByteArray type =
            reply->header(QNetworkRequest::ContentTypeHeader).toByteArray().toLower();
        if (type.contains("json")) {
            data =
                nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
            // A reply nested deeper than the JSON toolkit reads would overflow the stack when
            // it is copied; it counts as malformed.
            malformed = data.is_discarded() || !JsonRead::nestsWithin(data);
            if (malformed) {
                data = bytes.toStdString();
            }
        } else {
            data = bytes.toStdString();
        }
    }
    HttpResponse response(statusAttribute.toInt(), std::move(headers), bytes, std::move(data));
    if (!response.isSuccess()) {
        throw DioException(DioExceptionType::badResponse, request, response,
                           QStringLiteral("The service answered %1").arg(response.statusCode()));
    }
    if (malformed) {
        throw DioException(DioExceptionType::unknown, request, response,
                           QStringLiteral("The service sent malformed JSON"));
    }
    co_return response;
}

QCoro::Task<void> DioClient::onRequest(HttpRequest& request)
{
    if (request.logErrorStatusOnly && request.json) {
        rememberSubmittedSecrets(*request.json);
    }
    const QUrl target = resolveTarget(request);
    const QString fullUrl = target.toString();
    FileLogger::log(QStringLiteral("[REQUEST] ") + methodText(request) + QLatin1Char(' ') +
                    loggablePath(fullUrl) + dataPart(request));

    if (!request.skipAuthInterceptor && isConfiguredHostForDioClient(target)) {
        const QString path = loggablePath(request.path);
        bool expired = false;
        if (!isSessionlessCall(request.path)) {
            expired = co_await isAccessTokenExpired();
        }
        if (expired) {
            const auto stored = co_await readQuietly(SessionKeys::tokenExpiresAt);
            consolePrint(lcNet(), QStringLiteral("[DioClient] Token expired (expires_at=") +
                                      stored.value_or(QStringLiteral("null")) +
                                      QStringLiteral(", now=") +
                                      QString::number(Clock::nowMillis()) +
                                      QStringLiteral(") — refreshing before ") + path);
            const bool refreshed = co_await attemptTokenRefresh();
            if (!refreshed) {
                consolePrint(lcNet(), QStringLiteral("[DioClient] Proactive refresh FAILED — "
                                                     "continuing with stale token for ") +
                                          path);
            }
        }
        const QString token = (co_await readQuietly(SessionKeys::accessToken)).value_or(QString());
        FileLogger::log(QStringLiteral("[DIO_REQ] path=") + path +
                        QStringLiteral(" token_present=") + boolText(!token.isEmpty()));
        if (!token.isEmpty()) {
            request.setHeader("Authorization", "Bearer " + token.toUtf8());
        }
        addDelegationHeaders(request, fullUrl);
    }
    request.setHeader("x-client-type", "MOBILE");
    request.setHeader("X-Brand", BrandConfig::brand().toUtf8());
}

namespace {

// The path of the address below the base of the host it goes to ("https://h/v1/auth/me" on a
// host based at "https://h/v1" gives "/auth/me"); the whole path for any other address.
QString servicePath(const QString& fullUrl)
{
    const QUrl target = QUrl(fullUrl).adjusted(QUrl::NormalizePathSegments);
    const QString path = target.path();
    for (const MicroserviceHost host : {MicroserviceHost::api, MicroserviceHost::auth,
                                        MicroserviceHost::ai, MicroserviceHost::sm}) {
        const QUrl base(DioClient::baseUrlFor(host));
        if (base.scheme() != target.scheme() || base.host() != target.host() ||
            base.port() != target.port()) {
            continue;
        }
        QString basePath = base.path();
        while (basePath.endsWith(QLatin1Char('/'))) {
            basePath.chop(1);
        }
        if (basePath.isEmpty()) {
            return path;
        }
        if (path == basePath || path.startsWith(basePath + QLatin1Char('/'))) {
            return path.mid(basePath.size());
        }
    }
    return path;
}

// Sign-in, connection and consent calls speak for the user alone. Matched at the start of the
// path: "/auth/" inside a query or a later segment is not excluded.
bool excludedFromDelegation(const QString& path)
{
    static const QString consent = QStringLiteral("/user/ai-consent");
    return path.startsWith(QLatin1String("/auth/")) || path.startsWith(QLatin1String("/oauth/")) ||
           path == consent || path.startsWith(consent + QLatin1Char('/'));
}

} // namespace

void DioClient::addDelegationHeaders(HttpRequest& request, const QString& fullUrl)
{
    const std::exception_ptr failure = failureOf([&] {
        const auto& read =
            seams().sessionContext ? seams().sessionContext : sessionHooks().sessionContext;
        const std::optional<SessionContext> context =
            read ? read() : std::optional<SessionContext>();
        if (!context) {
            return;
        }
        if (excludedFromDelegation(servicePath(fullUrl))) {
            return;
        }
        const auto leaderId = PreferencesStore::instance().getString(SessionKeys::lastLeaderId);
        if (leaderId && !leaderId->isEmpty() && *leaderId != context->userId()) {
            request.setHeader("X-Morvesta-Effected-Id", leaderId->toUtf8());
            request.setHeader("X-Morvesta-Effector-Id", context->userId().toUtf8());
        }
    });
    if (failure) {
        debugPrint(lcNet(), QStringLiteral("[DioClient] delegation headers skipped: ") +
                                AsyncErrors::describe(failure));
    }
}

void DioClient::onResponse(const HttpRequest& request, const HttpResponse& response)
{
    FileLogger::log(QStringLiteral("[RESPONSE] ") + methodText(request) + QLatin1Char(' ') +
                    loggableUrl(request) + QStringLiteral(" - ") +
                    QString::number(response.statusCode()));
}

// The network toast waits for the 401 rules: a 401 healed by refresh and resend is no failure
// of the caller's and shows nothing.
QCoro::Task<DioClient::ErrorOutcome> DioClient::onError(const DioException& error)
{
    const HttpRequest& request = error.request();
    const QString status = statusText(error);
    const QString body = loggedErrorBody(error);
    consolePrint(lcNet(), QStringLiteral("[DioClient] ERROR ") + status + QLatin1Char(' ') +
                              methodText(request) + QLatin1Char(' ') + loggablePath(request.path) +
                              QStringLiteral(": ") + body);
    FileLogger::log(QStringLiteral("[ERROR] ") + methodText(request) + QLatin1Char(' ') +
                    loggableUrl(request) + QStringLiteral(": ") + status + QLatin1Char(' ') + body);

    const bool reconnectShown = checkAndShowOAuthReconnect(error);
    const auto statusCode = error.statusCode();
    ErrorOutcome outcome;
    if (statusCode == 401) {
        auto healing = RestCall::orElse(
            RestCall::guarded({&lcNet(), QStringLiteral("[DioClient] 401 handling failed: ")},
                              on401(error)),
            ErrorOutcome{});
        outcome = co_await std::move(healing);
    }
    if (outcome.healed) {
        co_return ErrorOutcome{std::move(outcome.healed), std::nullopt};
    }
    if (!reconnectShown && !request.suppressErrorToast) {
        showNetworkErrorMessage(outcome.replacement ? *outcome.replacement : error);
    }
    if (statusCode == 429) {
        UiBridge::instance().showToast(
            UiBridge::Toast{QStringLiteral("Usage limit reached. Please try again later."),
                            {},
                            ToastVariant::warning});
    }
    if (statusCode == 403 && isBrandRefusal(error)) {
        showBrandMismatchDialog(error);
    }
    co_return ErrorOutcome{std::nullopt, std::move(outcome.replacement)};
}

QCoro::Task<DioClient::ErrorOutcome> DioClient::on401(const DioException& error)
{
    const HttpRequest& failed = error.request();
    const QString path = loggablePath(failed.path);
    if (is401LeftToCaller(failed.path) || d->logoutInProgress) {
        co_return ErrorOutcome{};
    }
    if (isTokenBrandMismatch(error)) {
        consolePrint(lcNet(), QStringLiteral("[DioClient] 401 → brand mismatch on ") + path);
        UiBridge::instance().showToast(UiBridge::Toast{
            QStringLiteral("Wrong app session"),
            QStringLiteral("Your session is for a different app. Please sign in again."),
            ToastVariant::warning});
        co_await handleTokenExpiration(QStringLiteral("token_brand_mismatch"), failed.path);
        co_return ErrorOutcome{};
    }
    const auto code = errorCode(error);
    if (code == QStringLiteral("invalid_token_type")) {
        consolePrint(lcNet(), QStringLiteral("[DioClient] 401 → invalid_token_type on ") + path);
        co_await handleTokenExpiration(QStringLiteral("invalid_token_type"), failed.path);
        co_return ErrorOutcome{};
    }
    if (code == QStringLiteral("invalid_refresh_token")) {
        consolePrint(lcNet(), QStringLiteral("[DioClient] 401 → invalid_refresh_token on ") + path);
        co_await clearAllTokens();
        co_await handleTokenExpiration(QStringLiteral("invalid_refresh_token"), failed.path);
        co_return ErrorOutcome{};
    }
    if (!shouldLogoutOn401(error)) {
        UiBridge::instance().showToast(
            UiBridge::Toast{permissionText(error), {}, ToastVariant::error});
        co_return ErrorOutcome{};
    }
    // A resend that fails again is reported by the request it resent (its first error).
    if (failed.isRetry) {
        co_return ErrorOutcome{};
    }
    // A 401 to a token that is no longer the stored one: a refresh finished while the request
    // was out, so the request is resent with the new token and nothing is refreshed again.
    const QString current = (co_await readQuietly(SessionKeys::accessToken)).value_or(QString());
    const auto sent = failed.header("Authorization");
    if (sent && current.isEmpty()) {
        // The session the request was sent in has ended meanwhile (refused and signed out).
        co_return ErrorOutcome{};
    }
    const bool staleToken = sent && *sent != "Bearer " + current.toUtf8();
    if (!staleToken) {
        const RefreshResult refresh = co_await sharedRefresh();
        if (refresh.outcome == RefreshOutcome::refused) {
            // Every waiter of a refused flight lands here; one of them signs out.
            if (refresh.flight != d->signedOutFlight) {
                d->signedOutFlight = refresh.flight;
                consolePrint(lcNet(), QStringLiteral("[DioClient] 401 LOGOUT: path=") + path +
                                          QStringLiteral(" body=") + loggedErrorBody(error) +
                                          QStringLiteral(" errorCode=") +
                                          code.value_or(QStringLiteral("null")));
                co_await handleTokenExpiration(QStringLiteral("refresh_failed_after_401"),
                                               failed.path);
            }
            co_return ErrorOutcome{};
        }
        if (refresh.outcome == RefreshOutcome::unavailable) {
            // The session stays: the tokens are kept and the next request tries again. The
            // caller sees what an unreachable service looks like, not a refusal.
            consolePrint(lcNet(), QStringLiteral("[DioClient] 401 on ") + path +
                                      QStringLiteral(": refresh unavailable, session kept"));
            co_return ErrorOutcome{
                std::nullopt,
                DioException(DioExceptionType::connectionError, failed, std::nullopt,
                             QStringLiteral("The session could not be renewed: the sign-in "
                                            "service did not answer"))};
        }
    }
    const QString token = (co_await readQuietly(SessionKeys::accessToken)).value_or(QString());
    HttpRequest resend = failed;
    if (isConfiguredHostForDioClient(resolveTarget(failed))) {
        resend.setHeader("Authorization", "Bearer " + token.toUtf8());
    }
    resend.isRetry = true;
    // The network toast of a failed resend would repeat the one of the first attempt.
    resend.suppressErrorToast = true;
    std::optional<HttpResponse> answer;
    QString failure;
    try {
        answer = co_await request(resend);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown failure");
    }
    if (!answer) {
        consolePrint(
            lcNet(),
            QStringLiteral("[DioClient] Retry after refresh FAILED (session still valid): ") +
                failure);
    }
    co_return ErrorOutcome{std::move(answer), std::nullopt};
}

bool DioClient::checkAndShowOAuthReconnect(const DioException& error)
{
    try {
        const auto provider = lapsedConnectionProvider(error);
        if (!provider || !UiBridge::instance().isRootMounted()) {
            return false;
        }
        UiBridge::Toast toast{reconnectTitle(*provider),
                              QStringLiteral("Reconnect to continue."),
                              ToastVariant::warning,
                              std::chrono::seconds(6),
                              {ToastAction{QStringLiteral("Reconnect"), [name = *provider] {
                                               AsyncErrors::detach(reconnect(name));
                                           }}}};
        UiBridge::instance().showToast(toast);
        return true;
    } catch (...) {
        return false;
    }
}

void DioClient::showNetworkErrorMessage(const DioException& error)
{
    const auto toast = networkToastFor(error);
    if (toast) {
        UiBridge::instance().showToast(UiBridge::Toast{toast->text, {}, toast->variant});
    }
}

// Not awaited: the caller gets its error while the dialog is open.
void DioClient::showBrandMismatchDialog(const DioException& error)
{
    AsyncErrors::detach(
        runBrandDialog(BrandMismatchException::fromBody(DioErrorRules::bodyOf(error))));
}

QCoro::Task<bool> DioClient::ensureValidToken()
{
    const bool expired = co_await isAccessTokenExpired();
    if (!expired) {
        co_return true;
    }
    const bool refreshed = co_await attemptTokenRefresh();
    co_return refreshed;
}

QCoro::Task<bool> DioClient::isAccessTokenExpired()
{
    const auto stored = co_await readQuietly(SessionKeys::tokenExpiresAt);
    if (!stored) {
        FileLogger::log(QStringLiteral(
            "[TOKEN_REFRESH] _isAccessTokenExpired: expiresAtStr=NULL, assuming expired"));
        co_return true;
    }
    bool ok = false;
    const qint64 expiresAt = stored->toLongLong(&ok);
    if (!ok) {
        co_return true;
    }
    co_return Clock::nowMillis() > expiresAt - kExpiryMarginMillis;
}

QCoro::Task<bool> DioClient::attemptTokenRefresh()
{
    const RefreshResult result = co_await sharedRefresh();
    co_return result.outcome == RefreshOutcome::refreshed;
}

QCoro::Task<DioClient::RefreshResult> DioClient::sharedRefresh()
{
    auto refreshing = d->refresh.run([this] { return refreshOnce(); });
    RefreshResult result = co_await std::move(refreshing);
    co_return result;
}

// One refresh; never throws, so every waiter of the single flight gets an outcome. Only the
// service's refusal of the refresh token (401, or its "invalid_refresh_token" error) deletes
// the tokens: an outage, a time-out or an unreadable answer leaves them for the next attempt.
QCoro::Task<DioClient::RefreshResult> DioClient::refreshOnce()
{
    const quint64 flight = ++d->refreshFlights;
    const auto outcome = [flight](RefreshOutcome value) { return RefreshResult{value, flight}; };
    // Awaited at once: the body holds references to this frame.
    auto refreshing = settle([&]() -> QCoro::Task<RefreshResult> {
        auto& store = SecureStore::instance();
        const auto refreshToken = co_await store.read(SessionKeys::refreshToken);
        const bool present = refreshToken && !refreshToken->isEmpty();
        FileLogger::log(QStringLiteral("[TOKEN_REFRESH] refresh_token read: present=") +
                        boolText(present));
        if (!present) {
            consolePrint(lcNet(),
                         QStringLiteral("[DioClient] Token refresh: no refresh_token in storage"));
            FileLogger::log(QStringLiteral("[TOKEN_REFRESH] ABORT: no refresh_token in storage"));
            co_return outcome(RefreshOutcome::refused);
        }
        const QString storedExpiry =
            (co_await store.read(SessionKeys::tokenExpiresAt)).value_or(QStringLiteral("null"));
        consolePrint(lcNet(),
                     QStringLiteral("[DioClient] Refreshing token... (stored_expires_at=") +
                         storedExpiry + QStringLiteral(", now=") +
                         QString::number(Clock::nowMillis()) + QLatin1Char(')'));
        FileLogger::log(QStringLiteral("[TOKEN_REFRESH] Attempting refresh (stored_expires_at=") +
                        storedExpiry + QLatin1Char(')'));

        HttpRequest refresh = HttpRequest::post(
            url(QStringLiteral("/auth/refresh"), MicroserviceHost::auth),
            nlohmann::ordered_json{{"refresh_token", refreshToken->toStdString()}});
        refresh.setHeader("Content-Type", "application/json");
        refresh.setHeader("X-Brand", BrandConfig::brand().toUtf8());
        refresh.skipAuthInterceptor = true;
        // The requests waiting on the refresh report its failure, each as its own.
        refresh.suppressErrorToast = true;
        // The refresh is shared by every waiter: one of them going away must not abort it for
        // the others, so it never takes the token of the caller that happened to start it.
        refresh.cancelToken = std::make_shared<HttpCancelToken>();

        std::optional<HttpResponse> response;
        std::optional<DioException> failure;
        try {
            response = co_await request(refresh);
        } catch (const DioException& e) {
            failure.emplace(e);
        }
        if (failure) {
            const QString status = statusText(*failure);
            consolePrint(lcNet(), QStringLiteral("[DioClient] Token refresh failed: ") + status +
                                      QLatin1Char(' ') + loggableBody(*failure));
            FileLogger::log(QStringLiteral("[TOKEN_REFRESH] FAILED: status=") + status +
                            QStringLiteral(" type=") + dioExceptionTypeName(failure->type()));
            if (failure->statusCode() == 401 ||
                errorCode(*failure) == QStringLiteral("invalid_refresh_token")) {
                co_await clearAllTokens();
                co_return outcome(RefreshOutcome::refused);
            }
            co_return outcome(RefreshOutcome::unavailable);
        }
        if (response->statusCode() != 200 || !response->hasBody()) {
            consolePrint(lcNet(), QStringLiteral("[DioClient] Token refresh failed: ") +
                                      QString::number(response->statusCode()));
            co_return outcome(RefreshOutcome::unavailable);
        }
        const auto& data = response->data();
        const auto accessToken = memberText(data, "access_token");
        const auto newRefreshToken = memberText(data, "refresh_token");
        qint64 lifetime = kDefaultLifetimeSeconds;
        if (data.is_object() && data.contains("expires_in") && !data["expires_in"].is_null()) {
            const auto& value = data["expires_in"];
            if (!value.is_number_integer()) {
                throw std::runtime_error("expires_in is not an integer");
            }
            lifetime = value.get<qint64>();
        }
        if (!accessToken || accessToken->isEmpty()) {
            co_return outcome(RefreshOutcome::unavailable);
        }
        const qint64 expiresAt = tokenExpiresAtMillis(Clock::nowMillis(), lifetime);
        if (newRefreshToken && !newRefreshToken->isEmpty()) {
            co_await store.write(SessionKeys::refreshToken, *newRefreshToken);
        }
        co_await store.write(SessionKeys::accessToken, *accessToken);
        co_await store.write(SessionKeys::tokenExpiresAt, QString::number(expiresAt));
        consolePrint(lcNet(),
                     QStringLiteral("[DioClient] Token refreshed (expires_in: %1s)").arg(lifetime));
        FileLogger::log(QStringLiteral("[TOKEN_REFRESH] SUCCESS (expires_in: %1s)").arg(lifetime));
        // Queued: the session context follows the new token, nobody waits for it.
        QTimer::singleShot(0, &d->owner,
                           [] { AsyncErrors::detach(refreshSessionContextQuietly()); });
        co_return outcome(RefreshOutcome::refreshed);
    });
    Settled<RefreshResult> refreshed = co_await std::move(refreshing);
    if (refreshed.value) {
        co_return *refreshed.value;
    }
    const QString error = AsyncErrors::describe(refreshed.failure);
    consolePrint(lcNet(), QStringLiteral("[DioClient] Token refresh error: ") + error);
    FileLogger::log(QStringLiteral("[TOKEN_REFRESH] ERROR: ") + error);
    co_return outcome(RefreshOutcome::unavailable);
}

QCoro::Task<void> DioClient::clearAllTokens()
{
    // Started together, awaited together.
    auto access = removeQuietly(SessionKeys::accessToken);
    auto refresh = removeQuietly(SessionKeys::refreshToken);
    auto expiry = removeQuietly(SessionKeys::tokenExpiresAt);
    co_await access;
    co_await refresh;
    co_await expiry;
}

// Never throws. When the sign-out fails, all three token entries go (not only the access
// token), so that no later request or refresh runs on a half-cleared session.
QCoro::Task<void> DioClient::handleTokenExpiration(QString reason, QString path)
{
    if (d->logoutInProgress) {
        co_return;
    }
    d->logoutInProgress = true;
    consolePrint(lcNet(), QStringLiteral("[DioClient] SESSION EXPIRED — reason=") + reason +
                              QStringLiteral(" path=") + loggablePath(path));
    FileLogger::log(QStringLiteral("[LOGOUT] reason=") + reason + QStringLiteral(" path=") +
                    loggablePath(path));

    auto signingOut = RestCall::succeeded(RestCall::guarded(
        {&lcNet(), QStringLiteral("[DioClient] signOut failed: ")},
        [signOutReason = QStringLiteral("dio_") + reason]() -> QCoro::Task<void> {
            // A copy: the hooks may be replaced while the sign-out is suspended.
            const auto signOut = seams().signOut ? seams().signOut : sessionHooks().signOut;
            if (!signOut) {
                throw std::logic_error("no sign-out hook installed");
            }
            co_await signOut(signOutReason);
        }));
    const bool signedOut = co_await std::move(signingOut);
    if (!signedOut) {
        co_await clearAllTokens();
    }
    d->logoutInProgress = false;

    auto& ui = UiBridge::instance();
    co_await ui.navigate(QStringLiteral("/login"));
    ui.showToast(UiBridge::Toast{QStringLiteral("Session expired"),
                                 QStringLiteral("Please log in again."), ToastVariant::warning,
                                 std::chrono::seconds(3)});
}

bool DioClient::isLogoutInProgress() const
{
    return d->logoutInProgress;
}

HttpAccess& DioClient::network()
{
    return d->network.get();
}

void DioClient::resetForTesting()
{
    storage().reset();
    seams() = {};
}

void DioClient::setSessionHooks(SessionHooks hooks)
{
    sessionHooks() = std::move(hooks);
}

void DioClient::setSessionSeamsForTesting(SessionSeams value)
{
    seams() = std::move(value);
}

void DioClient::setDefaultTimeoutsForTesting(std::chrono::milliseconds limit)
{
    instance().d->limits = {limit, limit, limit};
}
