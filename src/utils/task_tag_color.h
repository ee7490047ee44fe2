#pragma once

#include <QString>

#include <cstddef>

// How many colours the tag palette holds (the theme's DataColours::kTaskTagPalette).
inline constexpr std::size_t kTaskTagColorCount = 12;

// The palette index of a task tag's colour: the same tag always gets the same one of twelve
// colours, on every screen and every run (32-bit FNV-1a over the tag's UTF-16 code units, modulo
// 12). An empty tag gets the first. The theme resolves the index to a colour.
[[nodiscard]] std::size_t taskTagColorIndex(const QString& tag);
