#pragma once

#include <QImage>
#include <QUrl>

#include <qcorotask.h>

// The pictures that views show from outside addresses (a post's images, a video's thumbnail):
// fetched over the shared client's network access within CappedImageFetch's default caps. A
// refusal or failure gives a null image; nothing throws. UI thread only.
namespace RemotePictureFetch {

[[nodiscard]] QCoro::Task<QImage> fetch(QUrl url);

} // namespace RemotePictureFetch
