#include "config/demo_camera_feeds.h"

#include <array>
#include <utility>

std::optional<QString> demoCameraStreamFor(const QString& cameraId)
{
    static constexpr std::array<std::pair<const char*, const char*>, 4> kFeeds{{
        {"CAM_01", "demo1"},
        {"CAM_02", "demo2"},
        {"CAM_03", "demo3"},
        {"CAM_04", "demo4"},
    }};
    for (const auto& [camera, feed] : kFeeds) {
        if (cameraId == QLatin1String(camera)) {
            return QString::fromLatin1(kDemoMediaHost) + QStringLiteral("/demo_feed/") +
                   QString::fromLatin1(feed);
        }
    }
    return std::nullopt;
}
