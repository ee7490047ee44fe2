#pragma once

#include <QRgb>
#include <QString>

#include <array>

// The colour of a task tag: the same tag always gets the same one of twelve colours, on every
// screen and every run (32-bit FNV-1a over the tag's UTF-16 code units, modulo 12). An empty tag
// gets the first.
inline constexpr std::array<QRgb, 12> kTaskTagPalette{
    0xFFD97548, 0xFF0F7B0F, 0xFF0078D4, 0xFFCA5D00, 0xFFE53E3E, 0xFF8B5CF6,
    0xFF14B8A6, 0xFF64748B, 0xFFEC4899, 0xFF6366F1, 0xFF10B981, 0xFFF59E0B,
};

[[nodiscard]] QRgb taskTagColor(const QString& tag);
