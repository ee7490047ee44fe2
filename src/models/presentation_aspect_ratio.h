#pragma once

#include <QString>

#include <optional>

// The page shape of a deck, in declaration order.
enum class PresentationAspectRatio {
    widescreen,
    standard,
    wide,
    vertical,
    portrait,
    square,
    portraitSocial,
    printA4,
    printLetter,
    poster,
};

// The value whose wire string equals the text exactly; absent or any other text ("a4"
// included) gives widescreen.
[[nodiscard]] PresentationAspectRatio
presentationAspectRatioFromWire(const std::optional<QString>& text);
// "16:9", "4:3", "16:10", "9:16", "3:4", "1:1", "4:5", "A4", "Letter", "2:3".
[[nodiscard]] QString wireString(PresentationAspectRatio ratio);
// What the ratio picker shows: "16:9", ..., "Vertical (9:16)", "Print (US Letter)", ...
[[nodiscard]] QString pickerLabel(PresentationAspectRatio ratio);
// "PresentationAspectRatio.widescreen", ...
[[nodiscard]] QString enumText(PresentationAspectRatio ratio);
