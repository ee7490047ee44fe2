#pragma once

#include <QFont>
#include <QString>

// One step of the type ramp: size and letter spacing in logical pixels, weight on the 100–900
// scale, line height as a multiple of the size, and the slant, strike and underline a text may
// carry (an italic note, a done task's title, a text button that reads as a link), and whether
// its digits are tabular (each in a cell as wide as the widest digit, so "1:11" and "8:88" take
// the same width and figures line up in columns). Carries no colour: the caller paints it in a
// colour helper's colour.
//
// Tabular figures are laid out by StyledTextLabel: the toolkit's font has no switch for them
// (no OpenType feature setting before Qt 6.7) and Inter's default digits are proportional, so
// font() does not carry them and other painters draw proportional digits.
struct TextStyle {
    double size = 14;
    int weight = 400;
    double letterSpacing = 0;
    double height = 1.4;
    bool italic = false;
    bool strikeOut = false;
    bool underline = false;
    bool tabularFigures = false;

    // The font in the program's family at `scale` (the zoom of the surrounding ZoomScope).
    // A non-zero size never scales below one pixel.
    [[nodiscard]] QFont font(double scale = 1.0) const;
    // The height of one line box at `scale`, in logical pixels.
    [[nodiscard]] double lineHeight(double scale = 1.0) const { return size * height * scale; }

    [[nodiscard]] constexpr TextStyle withSize(double s) const
    {
        TextStyle style = *this;
        style.size = s;
        return style;
    }
    [[nodiscard]] constexpr TextStyle withWeight(int w) const
    {
        TextStyle style = *this;
        style.weight = w;
        return style;
    }
    [[nodiscard]] constexpr TextStyle withSpacing(double spacing) const
    {
        TextStyle style = *this;
        style.letterSpacing = spacing;
        return style;
    }
    [[nodiscard]] constexpr TextStyle withHeight(double h) const
    {
        TextStyle style = *this;
        style.height = h;
        return style;
    }

    [[nodiscard]] constexpr TextStyle withItalic(bool on = true) const
    {
        TextStyle style = *this;
        style.italic = on;
        return style;
    }
    [[nodiscard]] constexpr TextStyle withStrikeOut(bool on = true) const
    {
        TextStyle style = *this;
        style.strikeOut = on;
        return style;
    }

    [[nodiscard]] constexpr TextStyle withUnderline(bool on = true) const
    {
        TextStyle style = *this;
        style.underline = on;
        return style;
    }
    [[nodiscard]] constexpr TextStyle withTabularFigures(bool on = true) const
    {
        TextStyle style = *this;
        style.tabularFigures = on;
        return style;
    }

    [[nodiscard]] bool operator==(const TextStyle&) const = default;
};
