#include "theme/strip_palette.h"

#include <array>

namespace {
constexpr std::array<QRgb, StripPalette::kSize> kColors{
    0xFF130303, 0xFFE53935, 0xFFFB8C00, 0xFFFFB300, 0xFF7CB342, 0xFF43A047,
    0xFF00897B, 0xFF00ACC1, 0xFF1E88E5, 0xFF3949AB, 0xFF8E24AA, 0xFFD81B60};
}

int StripPalette::hashOf(const QString& key)
{
    quint32 hash = 0;
    for (const char32_t codePoint : key.toUcs4()) {
        hash = (hash * 31u + quint32(codePoint)) & 0x7FFFFFFFu;
    }
    return int(hash);
}

QColor StripPalette::colorAt(int index)
{
    return QColor::fromRgba(kColors.at(std::size_t(index % kSize)));
}

QColor stripColorFor(const QString& key)
{
    return StripPalette::colorAt(StripPalette::hashOf(key) % StripPalette::kSize);
}
