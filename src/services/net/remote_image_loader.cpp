#include "services/net/remote_image_loader.h"

#include "utils/http_access.h"

#include <QBuffer>
#include <QImageReader>
#include <QPointer>

#include <qcorosignal.h>

#include <memory>
#include <stdexcept>

namespace {

HttpAccess& network()
{
    static LazyHttpAccess network;
    return network.get();
}

} // namespace

bool RemoteImageLoader::isAllowed(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

QImage RemoteImageLoader::decode(const QByteArray& bytes, QSize scaledTo)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kAllocationLimitMb);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid()) {
        throw std::runtime_error("not a picture");
    }
    if (scaledTo.isValid() && !scaledTo.isEmpty()) {
        const QSize fill = size.scaled(scaledTo, Qt::KeepAspectRatioByExpanding);
        if (fill.width() < size.width()) {
            reader.setScaledSize(fill);
        }
    }
    QImage image = reader.read();
    if (image.isNull()) {
        throw std::runtime_error(reader.errorString().toStdString());
    }
    return image;
}

QCoro::Task<QImage> RemoteImageLoader::load(QUrl url, QSize scaledTo,
                                            std::function<void(qint64, qint64)> progress)
{
    if (!isAllowed(url)) {
        throw std::runtime_error("only http and https pictures are loaded");
    }
    const HttpOutgoing request{.url = url,
                               .redirects = QNetworkRequest::NoLessSafeRedirectPolicy,
                               .maximumRedirects = 5,
                               .transferTimeout = std::chrono::milliseconds(30000)};
    std::unique_ptr<HttpReply, void (*)(HttpReply*)> reply(network().send(request),
                                                           [](HttpReply* r) { r->deleteLater(); });
    QPointer<HttpReply> guard(reply.get());
    bool tooLarge = false;
    QObject::connect(reply.get(), &HttpReply::downloadProgress, reply.get(),
                     [guard, &tooLarge, &progress](qint64 received, qint64 total) {
                         if (guard && (received > kMaxBytes || total > kMaxBytes)) {
                             tooLarge = true;
                             guard->abort();
                             return;
                         }
                         if (progress) {
                             progress(received, total);
                         }
                     });
    if (!reply->isFinished()) {
        co_await qCoro(reply.get(), &HttpReply::finished);
    }
    if (tooLarge) {
        throw std::runtime_error("picture larger than the limit");
    }
    if (reply->error() != QNetworkReply::NoError) {
        throw std::runtime_error(reply->errorString().toStdString());
    }
    if (!isAllowed(reply->url())) {
        throw std::runtime_error("redirected away from http(s)");
    }
    const QByteArray bytes = reply->readAll();
    QImage image = decode(bytes, scaledTo);
    co_return image;
}
