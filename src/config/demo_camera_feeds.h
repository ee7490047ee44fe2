#pragma once

#include <QString>

#include <optional>

// The media host that serves the demonstration camera feeds; the same in every environment.
inline constexpr const char* kDemoMediaHost = "https://media.quobel-keld.invalid";

// The stream address of a camera of the demonstration workspace ("CAM_01" to "CAM_04", exact
// case): the media host followed by "/demo_feed/<feed>"; none for another id.
[[nodiscard]] std::optional<QString> demoCameraStreamFor(const QString& cameraId);
