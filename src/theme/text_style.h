#pragma once

#include <QFont>
#include <QString>

// One step of the type ramp: size and letter spacing in logical pixels, weight on the 100–900
// scale, line height as a multiple of the size, and the slant, strike and underline a text may
// carry (an italic note, a done task's title, a text button that reads as a link). Carries no
// colour: the caller paints it in a colour helper's colour.
struct TextStyle {
    double size = 14;
    int weight = 400;
    double letterSpacing = 0;
    double height = 1.4;
    bool italic = false;
    bool strikeOut = false;
    bool underline = false;

    // The font in the program's family at `scale` (the zoom of the surrounding ZoomScope).
    // A non-zero size never scales below one pixel.
    [[nodiscard]] QFont font(double scale = 1.0) const;
    // The height of one line box at `scale`, in logical pixels.
    [[nodiscard]] double lineHeight(double scale = 1.0) const { return size * height * scale; }

    [[nodiscard]] constexpr TextStyle withSize(double s) const
    {
        return {s, weight, letterSpacing, height, italic, strikeOut, underline};
    }
    [[nodiscard]] constexpr TextStyle withWeight(int w) const
    {
        return {size, w, letterSpacing, height, italic, strikeOut, underline};
    }
    [[nodiscard]] constexpr TextStyle withSpacing(double spacing) const
    {
        return {size, weight, spacing, height, italic, strikeOut, underline};
    }
    [[nodiscard]] constexpr TextStyle withHeight(double h) const
    {
        return {size, weight, letterSpacing, h, italic, strikeOut, underline};
    }

    [[nodiscard]] constexpr TextStyle withItalic(bool on = true) const
    {
        return {size, weight, letterSpacing, height, on, strikeOut, underline};
    }
    [[nodiscard]] constexpr TextStyle withStrikeOut(bool on = true) const
    {
        return {size, weight, letterSpacing, height, italic, on, underline};
    }

    [[nodiscard]] constexpr TextStyle withUnderline(bool on = true) const
    {
        return {size, weight, letterSpacing, height, italic, strikeOut, on};
    }

    [[nodiscard]] bool operator==(const TextStyle&) const = default;
};
