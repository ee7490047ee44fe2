#pragma once

#include <QString>

#include <optional>

// The media host that serves the demonstration camera pages ("/demo_feed/...") and their live
// metrics ("/api/metrics"): a build-time setting, the local service's API host in a local build
// and one fixed address in every other, whatever the service hosts are. No trailing slash.
[[nodiscard]] QString demoMediaHost();
// Tests only: replaces the host (none restores the built one).
void setDemoMediaHostOverride(std::optional<QString> host);

// The stream address of a camera of the demonstration workspace ("CAM_01" to "CAM_04", exact
// case): the media host followed by "/demo_feed/<feed>"; none for another id.
[[nodiscard]] std::optional<QString> demoCameraStreamFor(const QString& cameraId);
