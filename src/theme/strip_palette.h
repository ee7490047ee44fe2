#pragma once

#include <QColor>
#include <QString>

// A stable colour per key for the strips of briefing and report cards.
class StripPalette final {
public:
    StripPalette() = delete;

    static constexpr int kSize = 12;

    // 31-bit hash over the key's code points (a surrogate pair counts once):
    // hash = (hash × 31 + code point) & 0x7FFFFFFF. Shared by other palette picks.
    [[nodiscard]] static int hashOf(const QString& key);
    [[nodiscard]] static QColor colorAt(int index);
};

// The strip colour of `key`: always the same for the same key.
[[nodiscard]] QColor stripColorFor(const QString& key);
