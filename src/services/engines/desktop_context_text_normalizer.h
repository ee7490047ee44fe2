#pragma once

#include <QString>

#include <optional>

// The first step for text read from the screen, on the device: look-alike characters folded,
// invisible and control characters removed, white space collapsed, runs of repeated lines
// limited, and on request a cut at a word boundary. Pure functions.
namespace DesktopContextRedaction {

// Full-width digits U+FF10..U+FF19 become ASCII digits; then U+0000..U+0008, U+000B..U+001F
// (carriage returns included), U+007F, U+200B..U+200F, U+202A..U+202E and U+FEFF are removed.
// Tabs and line feeds stay.
[[nodiscard]] QString foldForMatching(const QString& text);

// Folds, turns each run of spaces and tabs into one space, trims every line, keeps at most three
// identical non-empty lines in a row (blank lines are all kept and break a run), trims the whole,
// and when the result is longer than maxLength cuts it before the last white space of its first
// maxLength characters (the whole prefix when that white space is the first character or there
// is none), never inside a surrogate pair.
[[nodiscard]] QString normalize(const QString& text, std::optional<qsizetype> maxLength = {});

} // namespace DesktopContextRedaction
