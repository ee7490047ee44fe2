#include "state/media/remote_picture_fetch.h"

#include "services/net/dio_client.h"
#include "utils/capped_image_fetch.h"
#include "utils/log_categories.h"

#include <QCache>
#include <QString>

#include <algorithm>

namespace {

QCache<QString, QImage>& keptPictures()
{
    static QCache<QString, QImage> kept(RemotePictureFetch::kKeptKiB);
    return kept;
}

} // namespace

namespace RemotePictureFetch {

QCoro::Task<QImage> fetch(QUrl url)
{
    const QString key = url.toString(QUrl::FullyEncoded);
    if (const QImage* kept = keptPictures().object(key)) {
        co_return *kept;
    }
    HttpAccess* network = nullptr;
    try {
        network = &DioClient::instance().network();
    } catch (const std::exception& failure) {
        qCInfo(lcUi) << "Picture not fetched:" << failure.what();
        co_return QImage();
    }
    auto fetching = CappedImageFetch::fetch(*network, std::move(url));
    QImage image = co_await std::move(fetching);
    if (!image.isNull()) {
        keptPictures().insert(key, new QImage(image),
                              int(std::max<qsizetype>(1, image.sizeInBytes() / 1024)));
    }
    co_return image;
}

} // namespace RemotePictureFetch
