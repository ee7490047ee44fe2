#include "services/dio_client.h"

#include "config/env_config.h"
#include "services/dio_exception.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrlQuery>

#include <QCoroNetworkReply>

#include <nlohmann/json.hpp>

namespace {

constexpr std::chrono::milliseconds kDefaultTimeout{120000};

std::unique_ptr<DioClient>& storage()
{
    static std::unique_ptr<DioClient> client;
    return client;
}

bool isAbsolute(const QString& path)
{
    const QString lower = path.toLower();
    return lower.startsWith(QLatin1String("http://")) ||
           lower.startsWith(QLatin1String("https://")) ||
           lower.startsWith(QLatin1String("ws://")) || lower.startsWith(QLatin1String("wss://"));
}

DioExceptionType typeOf(QNetworkReply::NetworkError error, bool timedOut)
{
    if (timedOut) {
        return DioExceptionType::receiveTimeout;
    }
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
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

} // namespace

struct DioClient::Private {
    QNetworkAccessManager network;
    bool initialized = false;
};

DioClient::DioClient()
    : d(std::make_unique<Private>())
{
}

DioClient::~DioClient() = default;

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
    instance().d->initialized = true;
    co_return;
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

QCoro::Task<HttpResponse> DioClient::request(HttpRequest request)
{
    QString address = request.path;
    if (!isAbsolute(address)) {
        QString base = EnvConfig::apiBaseUrl();
        if (base.endsWith(QLatin1Char('/'))) {
            base.chop(1);
        }
        address = base + url(address);
    }
    QUrl target(address);
    if (!request.query.isEmpty()) {
        QUrlQuery query(target);
        for (const auto& [key, value] : request.query) {
            query.addQueryItem(key, value);
        }
        target.setQuery(query);
    }

    QNetworkRequest wire(target);
    wire.setTransferTimeout(
        static_cast<int>(request.receiveTimeout.value_or(kDefaultTimeout).count()));
    QByteArray body;
    std::unique_ptr<QHttpMultiPart> multipart;
    if (request.json) {
        body = QByteArray::fromStdString(request.json->dump());
        wire.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    } else if (!request.rawBody.isEmpty()) {
        body = request.rawBody;
        if (!request.rawContentType.isEmpty()) {
            wire.setHeader(QNetworkRequest::ContentTypeHeader, request.rawContentType);
        }
    } else if (!request.multipart.isEmpty()) {
        multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
        for (const auto& field : request.multipart) {
            QHttpPart part;
            QByteArray disposition = "form-data; name=\"" + field.name + '"';
            if (!field.fileName.isEmpty()) {
                disposition += "; filename=\"" + field.fileName.toUtf8() + '"';
            }
            part.setRawHeader("Content-Disposition", disposition);
            if (!field.contentType.isEmpty()) {
                part.setRawHeader("Content-Type", field.contentType);
            }
            part.setBody(field.data);
            multipart->append(part);
        }
    }
    for (const auto& [name, value] : request.headers) {
        wire.setRawHeader(name, value);
    }

    QNetworkReply* raw = nullptr;
    if (multipart) {
        raw = d->network.sendCustomRequest(wire, request.method, multipart.get());
    } else {
        raw = d->network.sendCustomRequest(wire, request.method, body);
    }
    std::unique_ptr<QNetworkReply> reply(raw);
    co_await reply.get();

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray bytes = reply->readAll();
    std::optional<HttpResponse> response;
    if (statusAttribute.isValid()) {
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
                data = nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd(),
                                                     nullptr, false);
                malformed = data.is_discarded();
                if (malformed) {
                    data = bytes.toStdString();
                }
            } else {
                data = bytes.toStdString();
            }
        }
        response.emplace(statusAttribute.toInt(), std::move(headers), bytes, std::move(data));
        if (!response->isSuccess()) {
            throw DioException(DioExceptionType::badResponse, request, response,
                               QStringLiteral("The service answered %1")
                                   .arg(response->statusCode()));
        }
        if (malformed) {
            throw DioException(DioExceptionType::unknown, request, response,
                               QStringLiteral("The service sent malformed JSON"));
        }
        co_return HttpResponse(*response);
    }
    const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError &&
                          reply->errorString().contains(QLatin1String("timed out"),
                                                        Qt::CaseInsensitive);
    throw DioException(typeOf(reply->error(), timedOut), request, std::nullopt,
                       reply->errorString());
}

QCoro::Task<bool> DioClient::ensureValidToken()
{
    co_return true;
}

QCoro::Task<bool> DioClient::isAccessTokenExpired()
{
    co_return false;
}

QCoro::Task<bool> DioClient::attemptTokenRefresh()
{
    co_return false;
}

QCoro::Task<void> DioClient::clearAllTokens()
{
    co_return;
}

QCoro::Task<void> DioClient::handleTokenExpiration(QString reason, QString path)
{
    Q_UNUSED(reason);
    Q_UNUSED(path);
    co_return;
}

bool DioClient::isLogoutInProgress() const
{
    return false;
}

QNetworkAccessManager& DioClient::network()
{
    return d->network;
}

void DioClient::resetForTesting()
{
    storage().reset();
}
