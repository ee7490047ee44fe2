#pragma once

#include <QRgb>
#include <QString>

// The fixed colours of the broadcast and project screens: status tones, the initiator's
// gradient, the platforms' own colours. The same in both themes.
namespace BroadcastColours {

inline constexpr QRgb kSuccess = 0xFF0F7B0F;
inline constexpr QRgb kBrand = 0xFF3D4A94;
inline constexpr QRgb kBrandEnd = 0xFF6A3D94;
inline constexpr QRgb kFailure = 0xFFE53E3E;
inline constexpr QRgb kPending = 0xFFD97548;
inline constexpr QRgb kProjectWarning = 0xFFCA5D00;
inline constexpr QRgb kOnBrand = 0xFFFFFFFF;

// The colour of a known platform key ("twitter", ...), the brand indigo for any other.
[[nodiscard]] inline QRgb platform(const QString& key)
{
    if (key == QStringLiteral("twitter")) {
        return 0xFF1DA1F2;
    }
    if (key == QStringLiteral("instagram")) {
        return 0xFFE4405F;
    }
    if (key == QStringLiteral("facebook")) {
        return 0xFF1877F2;
    }
    if (key == QStringLiteral("linkedin")) {
        return 0xFF0A66C2;
    }
    if (key == QStringLiteral("youtube")) {
        return 0xFFFF0000;
    }
    return kBrand;
}

} // namespace BroadcastColours
