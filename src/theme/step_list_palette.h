#pragma once

#include <QColor>
#include <QRgb>

// The state colours of the step-list onboarding: fixed in both looks, as the service's other
// clients draw them.
namespace StepListPalette {

inline constexpr QRgb kAccent = 0xFF3D4A94;
inline constexpr QRgb kAccentEnd = 0xFF6A3D94;
inline constexpr QRgb kSuccess = 0xFF0F7B0F;
inline constexpr QRgb kSuccessTint = 0xFF2D8B3D;
inline constexpr QRgb kFailure = 0xFFE53E3E;
inline constexpr QRgb kInfo = 0xFF0078D4;
inline constexpr QRgb kInfoTint = 0xFF4A7FBF;
inline constexpr QRgb kWarning = 0xFFCA5D00;
inline constexpr QRgb kTrack = 0xFFE8E5E0;
// The hairline of a chip at rest.
inline constexpr QRgb kChipHairline = 0x0A000000;
// The QR code's box: white in both looks so that a reader finds the code, with a faint edge.
inline constexpr QRgb kQrBackground = 0xFFFFFFFF;
inline constexpr QRgb kQrBorder = 0x14000000;

// The colour at alpha `alpha` (0-255): 0x0A for a fill tint, 0x1F for a border tint.
[[nodiscard]] QColor tint(QRgb rgb, int alpha);

} // namespace StepListPalette
