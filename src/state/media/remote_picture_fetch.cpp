#include "state/media/remote_picture_fetch.h"

#include "services/net/dio_client.h"
#include "utils/capped_image_fetch.h"

namespace RemotePictureFetch {

QCoro::Task<QImage> fetch(QUrl url)
{
    co_return co_await CappedImageFetch::fetch(DioClient::instance().network(), std::move(url));
}

} // namespace RemotePictureFetch
