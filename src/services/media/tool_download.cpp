#include "services/media/tool_download.h"

#include "services/net/dio_transfer_watch.h"
#include "services/net/http_request.h"
#include "utils/http_access.h"
#include "utils/reply_finished.h"
#include "utils/sha256_digest.h"

#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

namespace ToolDownload {

Error::Error(bool cancelled, QString text)
    : m_cancelled(cancelled)
    , m_text(std::move(text))
    , m_what(m_text.toUtf8())
{
}

bool isSecureAddress(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) {
        return true;
    }
    if (scheme != QLatin1String("http")) {
        return false;
    }
    const QString host = url.host().toLower();
    return host == QLatin1String("localhost") || HttpAccesses::isLoopbackAddress(host);
}

namespace {

constexpr qint64 kReadBufferBytes = 2 * 1024 * 1024;

QString toolDownloadTooLarge(qint64 maxBytes)
{
    return QStringLiteral("The reply was larger than %1 bytes").arg(maxBytes);
}

// Takes each piece of the body; false stops the download with `failure`.
using ToolDownloadSink = std::function<bool(QByteArrayView piece, QString& failure)>;

QCoro::Task<std::optional<Error>> toolDownloadRun(HttpAccess& network, QUrl url, Options options,
                                                  qint64 maxBytes, ToolDownloadSink sink)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        co_return Error(false, QStringLiteral("Not a web address"));
    }
    const std::shared_ptr<HttpCancelToken> cancel = options.cancelToken;
    if (cancel && cancel->isCancelled()) {
        co_return Error(true, QStringLiteral("The download was cancelled"));
    }
    HttpReply* raw =
        network.send({.url = url, .redirects = QNetworkRequest::NoLessSafeRedirectPolicy});
    // Bytes wait in the reply only until the next piece is taken: a large body never sits in
    // memory whole when the taker falls behind the network.
    raw->setReadBufferSize(kReadBufferBytes);
    // The reply may finish inside one of its own calls (abort() emits finished() at once), so
    // it is never deleted while that call runs.
    const auto deleteLater = [](HttpReply* r) {
        QObject::disconnect(r, nullptr, nullptr, nullptr);
        r->deleteLater();
    };
    std::unique_ptr<HttpReply, decltype(deleteLater)> reply(raw, deleteLater);

    const auto sinkFailure = std::make_shared<QString>();
    const auto take = [raw, sink, sinkFailure] {
        if (!sinkFailure->isEmpty()) {
            raw->readAll();
            return;
        }
        const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 200 || status > 299) {
            raw->readAll();
            return;
        }
        const QByteArray piece = raw->readAll();
        if (!piece.isEmpty() && !sink(piece, *sinkFailure)) {
            // Not inside readyRead: abort() finishes the reply synchronously.
            QMetaObject::invokeMethod(raw, &HttpReply::abort, Qt::QueuedConnection);
        }
    };
    QObject::connect(raw, &HttpReply::readyRead, raw, take);
    if (options.onReceived) {
        const auto highest = std::make_shared<qint64>(0);
        QObject::connect(raw, &HttpReply::downloadProgress, raw,
                         [onReceived = options.onReceived, highest](qint64 received, qint64) {
                             if (received > *highest) {
                                 *highest = received;
                                 onReceived(received);
                             }
                         });
    }
    if (options.onProgress) {
        QObject::connect(raw, &HttpReply::downloadProgress, raw, options.onProgress);
    }
    const quint64 abortId = cancel ? cancel->addAbort([target = QPointer<HttpReply>(raw)] {
        if (target) {
            target->abort();
        }
    })
                                   : 0;
    const auto forgetAbort = qScopeGuard([cancel, abortId] {
        if (cancel) {
            cancel->removeAbort(abortId);
        }
    });
    // A reply that announces more than the cap is aborted before its body is read.
    const DioTransferWatch watch(raw,
                                 {options.connectTimeout, options.receiveTimeout,
                                  options.receiveTimeout, std::chrono::milliseconds{0}, maxBytes});
    const auto overTime = std::make_shared<bool>(false);
    QTimer deadline;
    if (options.totalTimeout.count() > 0) {
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, raw, [raw, overTime] {
            *overTime = true;
            raw->abort();
        });
        deadline.start(options.totalTimeout);
    }
    if (!raw->isFinished()) {
        co_await replyFinished(raw);
    }
    deadline.stop();
    if (cancel && cancel->isCancelled()) {
        co_return Error(true, QStringLiteral("The download was cancelled"));
    }
    if (!sinkFailure->isEmpty()) {
        co_return Error(false, *sinkFailure);
    }
    if (watch.exceededCap()) {
        co_return Error(false, toolDownloadTooLarge(maxBytes));
    }
    if (watch.expired() || *overTime) {
        co_return Error(false, QStringLiteral("The download timed out"));
    }
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (raw->error() != QNetworkReply::NoError && !status.isValid()) {
        co_return Error(false, raw->errorString());
    }
    if (!status.isValid() || status.toInt() < 200 || status.toInt() > 299) {
        co_return Error(false, QStringLiteral("The download host answered %1").arg(status.toInt()));
    }
    if (raw->error() != QNetworkReply::NoError) {
        co_return Error(false, raw->errorString());
    }
    take();
    if (!sinkFailure->isEmpty()) {
        co_return Error(false, *sinkFailure);
    }
    co_return std::nullopt;
}

} // namespace

QCoro::Task<Fetched> fetchBytesOrFailure(HttpAccess& network, QUrl url, Options options,
                                         qint64 maxBytes)
{
    const auto body = std::make_shared<QByteArray>();
    ToolDownloadSink sink = [body, maxBytes](QByteArrayView piece, QString& failure) {
        if (body->size() + piece.size() > maxBytes) {
            failure = toolDownloadTooLarge(maxBytes);
            return false;
        }
        body->append(piece);
        return true;
    };
    std::optional<Error> failure = co_await toolDownloadRun(
        network, std::move(url), std::move(options), maxBytes, std::move(sink));
    co_return Fetched{failure ? QByteArray() : QByteArray(*body), std::move(failure)};
}

QCoro::Task<QByteArray> fetchBytes(HttpAccess& network, QUrl url, Options options, qint64 maxBytes)
{
    Fetched fetched =
        co_await fetchBytesOrFailure(network, std::move(url), std::move(options), maxBytes);
    if (fetched.failure) {
        throw *fetched.failure;
    }
    co_return std::move(fetched.body);
}

QCoro::Task<QString> fetchToFile(HttpAccess& network, QUrl url, QString path, Options options,
                                 qint64 maxBytes)
{
    const auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        throw Error(false, QStringLiteral("Couldn't create the file: ") + file->errorString());
    }
    const auto hash = std::make_shared<Sha256Digest>();
    const auto written = std::make_shared<qint64>(0);
    ToolDownloadSink sink = [file, hash, written, maxBytes](QByteArrayView piece,
                                                            QString& failure) {
        if (*written + piece.size() > maxBytes) {
            failure = toolDownloadTooLarge(maxBytes);
            return false;
        }
        *written += piece.size();
        if (file->write(piece.constData(), piece.size()) != piece.size()) {
            failure = QStringLiteral("Couldn't write the file: ") + file->errorString();
            return false;
        }
        hash->add(piece);
        return true;
    };
    if (std::optional<Error> failure = co_await toolDownloadRun(
            network, std::move(url), std::move(options), maxBytes, std::move(sink))) {
        throw *failure;
    }
    if (!file->flush()) {
        throw Error(false, QStringLiteral("Couldn't write the file: ") + file->errorString());
    }
    file->close();
    co_return hash->hex();
}

} // namespace ToolDownload
