#include "theme/keld_theme.h"

namespace {
TextRole lerpRole(const TextRole& a, const TextRole& b, double t)
{
    return {t < 0.5 ? a.style : b.style, lerpColor(a.color, b.color, t)};
}

std::optional<QColor> lerpOptional(const std::optional<QColor>& a, const std::optional<QColor>& b,
                                   double t)
{
    if (a && b) {
        return lerpColor(*a, *b, t);
    }
    return t < 0.5 ? a : b;
}
} // namespace

QPalette KeldTheme::palette() const
{
    const QColor window = scaffoldBackground.value_or(colorScheme.surface);
    const QColor text = colorScheme.onSurface;
    const QColor muted = tokens ? tokens->txtTertiary : lerpColor(text, window, 0.45);
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, inputFill);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, cardColor);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, colorScheme.onPrimary);
    p.setColor(QPalette::PlaceholderText, muted);
    p.setColor(QPalette::Highlight, selectionColor);
    p.setColor(QPalette::HighlightedText, text);
    p.setColor(QPalette::Link, cursorColor);
    p.setColor(QPalette::ToolTipBase, cardColor);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Light, cardColor);
    p.setColor(QPalette::Midlight, inputFill);
    p.setColor(QPalette::Mid, cardBorder);
    p.setColor(QPalette::Dark, cardBorder);
    p.setColor(QPalette::Shadow, QColor(0, 0, 0, 0x30));
    for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, muted);
    }
    return p;
}

KeldTheme KeldTheme::lerp(const KeldTheme& o, double t) const
{
    const bool late = t >= 0.5;
    KeldTheme r = late ? o : *this;
    auto& a = colorScheme;
    auto& b = o.colorScheme;
    r.colorScheme.primary = lerpColor(a.primary, b.primary, t);
    r.colorScheme.onPrimary = lerpColor(a.onPrimary, b.onPrimary, t);
    r.colorScheme.secondary = lerpColor(a.secondary, b.secondary, t);
    r.colorScheme.onSecondary = lerpColor(a.onSecondary, b.onSecondary, t);
    r.colorScheme.error = lerpColor(a.error, b.error, t);
    r.colorScheme.onError = lerpColor(a.onError, b.onError, t);
    r.colorScheme.surface = lerpColor(a.surface, b.surface, t);
    r.colorScheme.onSurface = lerpColor(a.onSurface, b.onSurface, t);
    r.colorScheme.background = lerpColor(a.background, b.background, t);
    r.colorScheme.onBackground = lerpColor(a.onBackground, b.onBackground, t);
    const TextTheme& x = textTheme;
    const TextTheme& y = o.textTheme;
    r.textTheme = {lerpRole(x.displayLarge, y.displayLarge, t),
                   lerpRole(x.displayMedium, y.displayMedium, t),
                   lerpRole(x.displaySmall, y.displaySmall, t),
                   lerpRole(x.headlineLarge, y.headlineLarge, t),
                   lerpRole(x.headlineMedium, y.headlineMedium, t),
                   lerpRole(x.headlineSmall, y.headlineSmall, t),
                   lerpRole(x.bodyLarge, y.bodyLarge, t),
                   lerpRole(x.bodyMedium, y.bodyMedium, t),
                   lerpRole(x.bodySmall, y.bodySmall, t),
                   lerpRole(x.labelLarge, y.labelLarge, t),
                   lerpRole(x.labelMedium, y.labelMedium, t),
                   lerpRole(x.labelSmall, y.labelSmall, t)};
    r.scaffoldBackground = lerpOptional(scaffoldBackground, o.scaffoldBackground, t);
    r.dividerColor = lerpOptional(dividerColor, o.dividerColor, t);
    r.cursorColor = lerpColor(cursorColor, o.cursorColor, t);
    r.selectionColor = lerpColor(selectionColor, o.selectionColor, t);
    r.cardColor = lerpColor(cardColor, o.cardColor, t);
    r.cardBorder = lerpColor(cardBorder, o.cardBorder, t);
    r.inputFill = lerpColor(inputFill, o.inputFill, t);
    r.inputBorder = lerpColor(inputBorder, o.inputBorder, t);
    r.inputLabel = lerpColor(inputLabel, o.inputLabel, t);
    if (tokens) {
        r.tokens = tokens->lerp(o.tokens ? &*o.tokens : nullptr, t);
    }
    return r;
}
