#pragma once

#include <QImage>
#include <QUrl>

#include <qcorotask.h>

class HttpAccess;

// Fetches a picture named by outside content (a post's images, a video's thumbnail). Only http
// and https addresses are fetched; the download stops past `maxBytes`, and decoding refuses
// pictures that would take more than kAllocationLimitMb of memory. Any refusal or failure gives
// a null image and a log line; nothing throws.
namespace CappedImageFetch {

constexpr qint64 kDefaultMaxBytes = 8 * 1024 * 1024;
constexpr int kAllocationLimitMb = 64;

[[nodiscard]] bool isFetchable(const QUrl& url);

[[nodiscard]] QCoro::Task<QImage> fetch(HttpAccess& network, QUrl url,
                                        qint64 maxBytes = kDefaultMaxBytes);

// Decodes `bytes` within the allocation limit; null when it cannot.
[[nodiscard]] QImage decode(const QByteArray& bytes);

} // namespace CappedImageFetch
