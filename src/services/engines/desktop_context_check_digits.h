#pragma once

#include <QString>

// Check digits of the numbers the redactor replaces only when they are genuine.
namespace DesktopContextRedaction {

// The Luhn check of card numbers: true when the text is ASCII digits only, at least one, and
// their Luhn sum is a multiple of 10.
[[nodiscard]] bool luhnValid(const QString& digits);

// The Verhoeff check (dihedral group D5) of Aadhaar numbers: true when the text is ASCII digits
// only, at least one, and their checksum is 0.
[[nodiscard]] bool verhoeffValid(const QString& digits);

} // namespace DesktopContextRedaction
