#pragma once

#include <QString>

#include <optional>

// The colour scheme of a proposed deck, in declaration order.
enum class PresentationTheme { light, dark };

// dark for the text "dark" in any letter case; anything else, absent included, gives light.
[[nodiscard]] PresentationTheme presentationThemeFromWire(const std::optional<QString>& text);
// "light", "dark".
[[nodiscard]] QString wireString(PresentationTheme theme);
// "PresentationTheme.light", ...
[[nodiscard]] QString enumText(PresentationTheme theme);
