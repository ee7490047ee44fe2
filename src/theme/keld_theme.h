#pragma once

#include "theme/keld_tokens.h"
#include "theme/text_style.h"

#include <QColor>
#include <QPalette>
#include <QString>

#include <optional>

enum class Brightness { light, dark };

// A styled text role of the theme: a base style and the colour it is written in.
struct TextRole {
    TextStyle style;
    QColor color;
};

// The twelve text roles of a theme; the title roles are not set and use the defaults of the
// family.
struct TextTheme {
    TextRole displayLarge, displayMedium, displaySmall;
    TextRole headlineLarge, headlineMedium, headlineSmall;
    TextRole bodyLarge, bodyMedium, bodySmall;
    TextRole labelLarge, labelMedium, labelSmall;
};

struct ColorScheme {
    Brightness brightness = Brightness::light;
    QColor primary, onPrimary, secondary, onSecondary, error, onError, surface, onSurface;
    QColor background, onBackground; // the legacy pair
};

// One theme: the colour scheme, the type ramp coloured for it, the few settings the program's
// bare toolkit controls use, and the KeldTokens extension. A value: AppTheme builds a new one on
// every call, and a page may build its own (with or without tokens).
struct KeldTheme {
    ColorScheme colorScheme;
    QString fontFamily;
    TextTheme textTheme;
    std::optional<QColor> scaffoldBackground;  // dark only: its surface colour
    std::optional<QColor> dividerColor;        // dark only
    QColor cursorColor;                        // text cursor and selection handles
    QColor selectionColor;                     // selected text
    QColor cardColor, cardBorder;              // the toolkit's card
    QColor inputFill, inputBorder, inputLabel; // the toolkit's text field
    std::optional<KeldTokens> tokens;

    [[nodiscard]] bool isDark() const { return colorScheme.brightness == Brightness::dark; }
    // The palette bare Qt widgets draw with.
    [[nodiscard]] QPalette palette() const;
    // Lets a theme be given to QWidget::setPalette as it is; the tokens do not travel this way
    // (see ThemeAnimator and AppTheme::setScopeTheme).
    operator QPalette() const { return palette(); } // NOLINT(google-explicit-constructor)

    // Every colour moves linearly; brightness, family and styles jump to `other` at t >= 0.5.
    // Tokens interpolate when both carry them; otherwise this theme's tokens are kept.
    [[nodiscard]] KeldTheme lerp(const KeldTheme& other, double t) const;
};
