#pragma once

#include "theme/keld_palette.h"

#include <QRgb>

// The fixed colours of the connector set-up screens, the same in both themes.
namespace ConnectorColours {

// The brand tiles of the page picker and of the sign-in step of onboarding.
inline constexpr QRgb kX = KeldPalette::black;
inline constexpr QRgb kLinkedIn = KeldPalette::linkedInBlue;
inline constexpr QRgb kFacebook = 0xFF0866FF;
// Any other provider: the theme's primary.
inline constexpr QRgb kOtherProvider = KeldPalette::indigo700;

} // namespace ConnectorColours
