#pragma once

#include "theme/keld_palette.h"

#include <QRgb>

// The fixed colours of the voice conversation page: one per state of the conversation, the same
// in both themes, and the close button's white on translucent black.
namespace SpeechColours {

inline constexpr QRgb kConnecting = 0xFF42A5F5;
inline constexpr QRgb kListening = KeldPalette::violet800;
inline constexpr QRgb kThinking = 0xFFFFA726;
inline constexpr QRgb kSpeaking = 0xFF4CAF50;
// The microphone button while muted; unmuted it is kConnecting's blue.
inline constexpr QRgb kMuted = 0xFFFFCA28;
inline constexpr QRgb kCloseFill = KeldPalette::alpha(KeldPalette::black, 102);
inline constexpr QRgb kCloseBorder = KeldPalette::alpha(KeldPalette::white, 153);
inline constexpr QRgb kCloseIcon = KeldPalette::white;

} // namespace SpeechColours
