#include "config/demo_camera_feeds.h"

#include "config/env_config.h"

#include <array>
#include <utility>

namespace {

// The media host of every build but a local one.
constexpr const char* kDemoMediaHost = "https://media.quobel-keld.invalid";

std::optional<QString>& demoMediaHostOverride()
{
    static std::optional<QString> host;
    return host;
}

} // namespace

QString demoMediaHost()
{
    if (const std::optional<QString>& host = demoMediaHostOverride()) {
        return *host;
    }
    if (EnvConfig::isLocal()) {
        return EnvConfig::apiBaseUrl();
    }
    return QString::fromLatin1(kDemoMediaHost);
}

void setDemoMediaHostOverride(std::optional<QString> host)
{
    demoMediaHostOverride() = std::move(host);
}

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
            return demoMediaHost() + QStringLiteral("/demo_feed/") + QString::fromLatin1(feed);
        }
    }
    return std::nullopt;
}
