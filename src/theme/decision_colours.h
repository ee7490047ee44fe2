#pragma once

#include "theme/keld_palette.h"

#include <QRgb>

// The fixed colours of the standing rule screens: a rule's status, its priority and the
// importance slider of a response option. The same in both themes.
namespace DecisionColours {

inline constexpr QRgb kActive = KeldPalette::green700;
inline constexpr QRgb kPaused = KeldPalette::amber600;
inline constexpr QRgb kPriorityMedium = 0xFF0078D4;
inline constexpr QRgb kPriorityHigh = KeldPalette::amber600;
inline constexpr QRgb kPriorityCritical = KeldPalette::red500;
inline constexpr QRgb kDestructive = KeldPalette::red500;
inline constexpr QRgb kSlider = KeldPalette::terracotta500;
inline constexpr QRgb kOnColour = 0xFFFFFFFF;

} // namespace DecisionColours
