#pragma once

#include <QImage>
#include <QSize>
#include <QUrl>

#include <qcorotask.h>

#include <functional>

// Loads one picture from the network for a thumbnail or a viewer. Only http and https
// addresses are fetched (redirects never step down from https); a reply larger than
// kMaxBytes is cut off, and decoding is refused above kAllocationLimitMb of pixels, so a
// hostile file can neither fill the memory nor stall the interface. Throws
// std::runtime_error with a short reason on any failure. UI thread only.
class RemoteImageLoader final {
public:
    static constexpr qint64 kMaxBytes = 15 * 1024 * 1024;
    static constexpr int kAllocationLimitMb = 128;

    [[nodiscard]] static bool isAllowed(const QUrl& url);
    // Decodes `bytes`; a non-empty `scaledTo` decodes straight to that size (cropped to fill,
    // keeping the aspect ratio). Throws on undecodable data or data above the limit.
    [[nodiscard]] static QImage decode(const QByteArray& bytes, QSize scaledTo = {});
    // `progress`, when given, hears the bytes received and the announced total (-1 unknown).
    [[nodiscard]] static QCoro::Task<QImage>
    load(QUrl url, QSize scaledTo = {},
         std::function<void(qint64 received, qint64 total)> progress = {});

    RemoteImageLoader() = delete;
};
