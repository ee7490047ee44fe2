#include "theme/text_style.h"

#include "theme/app_fonts.h"

#include <algorithm>
#include <cmath>

QFont TextStyle::font(double scale) const
{
    QFont f(AppFonts::textFamily());
    const int pixels = int(std::lround(size * scale));
    f.setPixelSize(std::max(size > 0 ? 1 : 0, pixels));
    f.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing * scale);
    f.setItalic(italic);
    f.setStrikeOut(strikeOut);
    f.setUnderline(underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}
