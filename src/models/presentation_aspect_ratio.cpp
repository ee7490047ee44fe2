#include "models/presentation_aspect_ratio.h"

#include <array>

namespace {

struct RatioNames {
    const char* wire;
    const char* label;
    const char* name;
};

// Indexed by the enumeration value.
constexpr std::array<RatioNames, 10> kRatios{{
    {"16:9", "16:9", "widescreen"},
    {"4:3", "4:3", "standard"},
    {"16:10", "16:10", "wide"},
    {"9:16", "Vertical (9:16)", "vertical"},
    {"3:4", "Portrait (3:4)", "portrait"},
    {"1:1", "Square (1:1)", "square"},
    {"4:5", "Portrait (4:5)", "portraitSocial"},
    {"A4", "Print (A4)", "printA4"},
    {"Letter", "Print (US Letter)", "printLetter"},
    {"2:3", "Portrait (2:3)", "poster"},
}};
static_assert(kRatios.size() == std::size_t(PresentationAspectRatio::poster) + 1);

} // namespace

PresentationAspectRatio presentationAspectRatioFromWire(const std::optional<QString>& text)
{
    if (text) {
        for (std::size_t i = 0; i < kRatios.size(); ++i) {
            if (*text == QLatin1String(kRatios[i].wire)) {
                return PresentationAspectRatio(i);
            }
        }
    }
    return PresentationAspectRatio::widescreen;
}

QString wireString(PresentationAspectRatio ratio)
{
    return QLatin1String(kRatios.at(std::size_t(ratio)).wire);
}

QString pickerLabel(PresentationAspectRatio ratio)
{
    return QLatin1String(kRatios.at(std::size_t(ratio)).label);
}

QString enumText(PresentationAspectRatio ratio)
{
    return QLatin1String("PresentationAspectRatio.") +
           QLatin1String(kRatios.at(std::size_t(ratio)).name);
}
