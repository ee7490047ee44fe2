#pragma once

#include "models/supporter_enums.h"

#include <QRgb>

#include <optional>

// The fixed colours of the supporter screens. They mark a kind of thing (a support level, a
// relationship's status) and are the same in both themes.
namespace SupporterColours {

inline constexpr QRgb kIndigo = 0xFF3D4A94;
inline constexpr QRgb kPurple = 0xFF6A3D94;
inline constexpr QRgb kBlue = 0xFF0078D4;
inline constexpr QRgb kOrange = 0xFFD97548;
inline constexpr QRgb kGreen = 0xFF0F7B0F;
inline constexpr QRgb kAmber = 0xFFCA5D00;
inline constexpr QRgb kRed = 0xFFE53E3E;

// Sensitive blue, regular orange, full green.
[[nodiscard]] QRgb levelTone(SupportLevel level);
// Pending amber, confirmed green, the others red.
[[nodiscard]] QRgb statusTone(SupporterStatus status);

// The associates page's badge: text on its background; declined takes the secondary text and
// background of the theme instead (no fixed pair).
struct BadgeColours {
    QRgb text = 0;
    QRgb background = 0;
};
[[nodiscard]] std::optional<BadgeColours> associatesBadge(SupporterStatus status);

} // namespace SupporterColours
