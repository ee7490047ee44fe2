#pragma once

#include <QImage>
#include <QUrl>

#include <qcorotask.h>

// The pictures that views show from outside addresses (a post's images, a video's thumbnail):
// fetched over the shared client's network access within CappedImageFetch's default caps. A
// refusal or failure gives a null image; nothing throws. A picture once loaded is kept (up to a
// total of kKeptKiB) and given again without a request, so a list that builds its rows again as
// it scrolls fetches each picture once; a failure is not kept. UI thread only.
namespace RemotePictureFetch {

inline constexpr int kKeptKiB = 48 * 1024;

[[nodiscard]] QCoro::Task<QImage> fetch(QUrl url);

} // namespace RemotePictureFetch
