#include "utils/capped_image_fetch.h"

#include "utils/http_access.h"
#include "utils/log_categories.h"
#include "utils/reply_finished.h"

#include <QBuffer>
#include <QImageReader>
#include <QPointer>

namespace CappedImageFetch {

bool isFetchable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QImage decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kAllocationLimitMb);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        qCInfo(lcUi) << "Picture not shown:" << reader.errorString();
    }
    return image;
}

QCoro::Task<QImage> fetch(HttpAccess& network, QUrl url, qint64 maxBytes)
{
    if (!isFetchable(url)) {
        qCInfo(lcUi) << "Picture refused: only http(s) addresses are fetched";
        co_return QImage();
    }
    const HttpOutgoing request{
        .url = url, .redirects = QNetworkRequest::NoLessSafeRedirectPolicy, .maximumRedirects = 3};
    QPointer<HttpReply> reply = network.send(request);
    bool tooLarge = false;
    QObject::connect(reply, &HttpReply::downloadProgress, reply,
                     [reply, maxBytes, &tooLarge](qint64 received, qint64 total) {
                         if (received > maxBytes || total > maxBytes) {
                             tooLarge = true;
                             reply->abort();
                         }
                     });
    if (!reply->isFinished()) {
        co_await replyFinished(reply.data());
    }
    if (!reply) {
        co_return QImage();
    }
    reply->deleteLater();
    if (tooLarge) {
        qCInfo(lcUi) << "Picture refused: larger than" << maxBytes << "bytes";
        co_return QImage();
    }
    if (reply->error() != QNetworkReply::NoError) {
        qCInfo(lcUi) << "Picture not fetched:" << reply->errorString();
        co_return QImage();
    }
    // A redirect may not lead off http(s).
    if (!isFetchable(reply->url())) {
        co_return QImage();
    }
    const QByteArray bytes = reply->readAll();
    if (bytes.size() > maxBytes) {
        co_return QImage();
    }
    co_return decode(bytes);
}

} // namespace CappedImageFetch
