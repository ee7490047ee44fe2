#pragma once

#include <QChar>
#include <QRegularExpression>
#include <QString>

// Pattern pieces for the screen-text patterns, which keep the meaning of the classic script
// regular expressions (\b, \d and \w over ASCII only) where QRegularExpression reads them
// differently:
// - its \s misses U+00A0 and the other Unicode spaces, so kSpace spells the whole class out;
// - its case-insensitive mode lets "k" match the Kelvin sign U+212A and "s" the long s U+017F,
//   so caseless words are spelled as explicit classes ([kK]) by caseless();
// - its $ also matches before a final line feed; no pattern here anchors at the end of the text,
//   and one that must would end with \z.
namespace DesktopContextPatterns {

// The white space of the script language (white space and line terminators), as the inside of a
// character class.
inline constexpr const char* kSpaceChars =
    "\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}"
    "\\x{205F}\\x{3000}\\x{FEFF}";

// One white-space character, and one that is not.
[[nodiscard]] QString space();
[[nodiscard]] QString notSpace();

// Whether c is white space in the sense of space().
[[nodiscard]] bool isSpace(QChar c);

// text with white space (isSpace) removed at both ends, or at the end only.
[[nodiscard]] QString trimmed(const QString& text);
[[nodiscard]] QString trimmedEnd(const QString& text);

// The literal text as a pattern that ignores the case of its ASCII letters only: each letter
// becomes a class of its two cases, every other character is escaped.
[[nodiscard]] QString caseless(const QString& literal);

// A pattern compiled and prepared for matching at once. Callers keep the result in a function-
// local static, so each pattern is compiled once per process.
[[nodiscard]] QRegularExpression compiled(const QString& pattern);

// The same text with every unpaired surrogate replaced by U+FFFD, so that the pattern engine,
// which refuses to match anything in malformed UTF-16, still sees every other character at the
// same index. Well-formed text is returned as it is.
[[nodiscard]] QString wellFormed(const QString& text);

} // namespace DesktopContextPatterns
