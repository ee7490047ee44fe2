#pragma once

#include <QString>

#include <optional>

// Whether a text can serve as a recipient's e-mail address: false for the empty text, else
// whether the trimmed text is one "@" with something on each side and a dot after it.
[[nodiscard]] bool isValidRecipientEmail(const QString& text);

// Whether a text is a phone number that can be dialled: nothing or the empty text is not;
// otherwise, with blanks, "-", "(", ")" and "." removed, the rest must be "+91" or "91" and ten
// digits, "0" and ten digits, ten digits beginning with 6 to 9, or "+" and 10 to 15 digits.
[[nodiscard]] bool isDialablePhone(const std::optional<QString>& text);
