#pragma once

#include <QString>

// Encoding of the parts of a location text. A query component keeps only the unreserved
// characters (letters, digits, "-", ".", "_", "~"), writes a space as "+" and percent-encodes
// everything else ("&" as %26, "+" as %2B); a path component writes a space as %20.
namespace UriComponents {
[[nodiscard]] QString encodeQueryComponent(const QString& text);
// "+" reads as a space, then percent escapes are decoded (UTF-8).
[[nodiscard]] QString decodeQueryComponent(const QString& text);
[[nodiscard]] QString encodePathComponent(const QString& text);
[[nodiscard]] QString decodePathComponent(const QString& text);
} // namespace UriComponents
