#pragma once

#include "theme/box_decoration.h"
#include "theme/keld_palette.h"
#include "theme/keld_theme.h"
#include "theme/text_styles.h"

#include <QColor>
#include <QList>
#include <QRgb>

#include <optional>

class QWidget;

// The program's visual language: the two themes, the fixed palette, the type ramp and the
// colour helpers. Every helper takes the widget it paints for (its "context"): the theme around
// it is the nearest scope theme of an ancestor (setScopeTheme), else the application's animated
// theme (ThemeAnimator), else a theme without tokens chosen by the brightness of the widget's
// palette. Call the helpers at paint time; never cache their colours across a themeChanged.
// A colour "at opacity x" has its alpha replaced by x, not multiplied.
class AppTheme final {
public:
    AppTheme() = delete;

    // Palette names fixed in both themes (from the primitive palette, keld_palette.h), for the
    // theme's own code. Outside src/theme read the token of the same meaning from tokens(w):
    // accent, accentDeep, brand, brandSecondary, onAccent, statusDanger, toneCritical,
    // toneSuccess, toneInfo (scripts/check-colours refuses these names there).
    static constexpr QRgb accent = KeldPalette::terracotta500; // focus, selection, primary start
    static constexpr QRgb accentDeep = KeldPalette::terracotta700; // primary gradient end
    static constexpr QRgb brandPrimary = KeldPalette::indigo700;   // scheme primary, selected chips
    static constexpr QRgb brandSecondary = KeldPalette::violet800; // the scheme's secondary
    static constexpr QRgb onBrand = KeldPalette::mist;             // text on the primary colour
    static constexpr QRgb errorRed = KeldPalette::red500;          // scheme error, failure marks
    static constexpr QRgb criticalRed = KeldPalette::red520;       // critical chips and cards
    static constexpr QRgb successGreen = KeldPalette::green600;    // success chips and cards
    static constexpr QRgb infoBlue = KeldPalette::blue600;         // info chips and cards

    // The type ramp under the theme's name (see TextStyles; no colour of their own).
    static constexpr TextStyle displayLarge = TextStyles::displayLarge;
    static constexpr TextStyle displayMedium = TextStyles::displayMedium;
    static constexpr TextStyle displaySmall = TextStyles::displaySmall;
    static constexpr TextStyle headlineLarge = TextStyles::headlineLarge;
    static constexpr TextStyle headlineMedium = TextStyles::headlineMedium;
    static constexpr TextStyle headlineSmall = TextStyles::headlineSmall;
    static constexpr TextStyle bodyLarge = TextStyles::bodyLarge;
    static constexpr TextStyle bodyMedium = TextStyles::bodyMedium;
    static constexpr TextStyle bodySmall = TextStyles::bodySmall;
    static constexpr TextStyle labelLarge = TextStyles::labelLarge;
    static constexpr TextStyle labelMedium = TextStyles::labelMedium;
    static constexpr TextStyle labelSmall = TextStyles::labelSmall;
    static constexpr TextStyle caption = TextStyles::caption;
    static constexpr TextStyle sectionLabel = TextStyles::sectionLabel;
    static constexpr TextStyle overline = TextStyles::overline;
    static constexpr TextStyle overlineStrong = TextStyles::overlineStrong;
    static constexpr TextStyle compactTitle = TextStyles::compactTitle;

    // A new theme on every call; nothing is cached.
    [[nodiscard]] static KeldTheme lightTheme();
    [[nodiscard]] static KeldTheme darkTheme();

    // Theme lookup (see the class comment). The reference stays valid until the next theme
    // change; copy what must outlive a paint.
    [[nodiscard]] static const KeldTheme& themeOf(const QWidget* context);
    // Gives `scope` and its descendants a theme of their own (a page-built theme, a preview).
    // A theme without tokens makes the token-first helpers fall back by brightness.
    static void setScopeTheme(QWidget* scope, const KeldTheme& theme);
    static void clearScopeTheme(QWidget* scope);

    [[nodiscard]] static bool isDark(const QWidget* context);

    // The tokens and roles of the theme around `context` (the built-in record of its brightness
    // for a theme without tokens). Read at paint time: during a theme change they are the
    // interpolated record.
    [[nodiscard]] static const KeldTokens& tokens(const QWidget* context);

    // Semantic tokens (see KeldTokens).
    [[nodiscard]] static QColor bg(const QWidget* context);
    [[nodiscard]] static QColor bgSecondary(const QWidget* context);
    [[nodiscard]] static QColor bgCard(const QWidget* context);
    [[nodiscard]] static QColor documentCanvas(const QWidget* context);
    [[nodiscard]] static QColor txtPrimary(const QWidget* context);
    [[nodiscard]] static QColor txtSecondary(const QWidget* context);
    [[nodiscard]] static QColor txtTertiary(const QWidget* context);

    // Component roles (see KeldTokens).
    [[nodiscard]] static QColor bgLight1(const QWidget* context);
    [[nodiscard]] static QColor bgTertiary(const QWidget* context);
    [[nodiscard]] static QColor chatBubbleUser(const QWidget* context);
    [[nodiscard]] static QColor sidebarBackground(const QWidget* context);
    [[nodiscard]] static QColor sidebarBorderColor(const QWidget* context);
    [[nodiscard]] static QColor bdrLight(const QWidget* context);
    [[nodiscard]] static QColor bdrMedium(const QWidget* context);
    [[nodiscard]] static QColor bdrStrong(const QWidget* context);
    [[nodiscard]] static QColor bdrNeutral(const QWidget* context);
    [[nodiscard]] static QColor dividerClr(const QWidget* context);
    [[nodiscard]] static QColor txtMuted(const QWidget* context);
    [[nodiscard]] static QColor warmTextNearBlackClr(const QWidget* context);
    [[nodiscard]] static QColor warmTextBodyClr(const QWidget* context);
    [[nodiscard]] static QColor warmTextMutedClr(const QWidget* context);
    [[nodiscard]] static QColor warmBorderSubtleClr(const QWidget* context);
    [[nodiscard]] static QColor warmSurfaceMutedClr(const QWidget* context);
    [[nodiscard]] static QColor documentGridLine(const QWidget* context);
    [[nodiscard]] static QColor shimmerBg(const QWidget* context);
    [[nodiscard]] static QColor shimmerHl(const QWidget* context);
    [[nodiscard]] static QColor successClr(const QWidget* context);
    [[nodiscard]] static QColor warningClr(const QWidget* context);
    [[nodiscard]] static QColor infoClr(const QWidget* context);
    [[nodiscard]] static QColor errorBg(const QWidget* context);
    [[nodiscard]] static QColor successBg(const QWidget* context);
    [[nodiscard]] static QColor warningBg(const QWidget* context);
    [[nodiscard]] static QColor infoBg(const QWidget* context);
    [[nodiscard]] static QColor hitlCardBg(const QWidget* context);

    // Derived colours.
    [[nodiscard]] static QColor bdrHairline(const QWidget* context);
    // Black at `opacity` in light, white at `opacity` + 0.03 in dark (hover, press, washes).
    [[nodiscard]] static QColor subtleOverlay(const QWidget* context, double opacity);
    // Dark: saturation × 0.8, lightness + 0.15 (at most 0.9), hue and alpha kept (darkAdapted);
    // light: the colour itself; between the two while the theme changes.
    [[nodiscard]] static QColor accentAdapted(const QWidget* context, const QColor& color);
    [[nodiscard]] static QColor accentBgTint(const QWidget* context, const QColor& color);
    [[nodiscard]] static QColor accentText(const QWidget* context, const QColor& color);
    [[nodiscard]] static QColor avatarBg(const QWidget* context);
    [[nodiscard]] static QColor avatarFg(const QWidget* context);
    [[nodiscard]] static QColor hitlBorderColor(const QWidget* context);
    [[nodiscard]] static QColor hitlHeaderColor(const QWidget* context);
    [[nodiscard]] static QColor hitlSeparatorColor(const QWidget* context);

    // Shadows: soft card shadow, and the raised one of popovers, dialogs and toasts; only the
    // layers the theme shows (none of the soft one in dark).
    [[nodiscard]] static QList<BoxShadow> shadowThemed(const QWidget* context);
    [[nodiscard]] static QList<BoxShadow> shadowThemedMd(const QWidget* context);
    // `light` in the light theme, `dark` in the dark one, and between the two while the theme
    // changes: for colours derived from a colour the theme does not hold.
    [[nodiscard]] static QColor darkBlend(const QWidget* context, const QColor& light,
                                          const QColor& dark);
    // `shadows` without the fully transparent ones (a role a theme does not cast).
    [[nodiscard]] static QList<BoxShadow> visibleShadows(const QList<BoxShadow>& shadows);

    // Ready-made decorations.
    struct CleanCardOptions {
        std::optional<QColor> backgroundColor;
        std::optional<QColor> borderColor;
        double borderRadius = 16;
        std::optional<QList<BoxShadow>> shadow;
    };
    [[nodiscard]] static BoxDecoration cleanCardDecorationThemed(const QWidget* context,
                                                                 const CleanCardOptions& options);
    [[nodiscard]] static BoxDecoration cleanCardDecorationThemed(const QWidget* context)
    {
        return cleanCardDecorationThemed(context, CleanCardOptions{});
    }
    [[nodiscard]] static BoxDecoration cleanCardDecoration();
    [[nodiscard]] static BoxDecoration chipDecoration();
    [[nodiscard]] static BoxDecoration bottomSheetDecorationThemed(const QWidget* context);

    // `color` with its alpha replaced by `opacity`.
    [[nodiscard]] static QColor withOpacity(const QColor& color, double opacity);
    [[nodiscard]] static QColor withOpacity(Qt::GlobalColor color, double opacity)
    {
        return withOpacity(QColor(color), opacity);
    }
    [[nodiscard]] static QColor withOpacity(QRgb color, double opacity)
    {
        return withOpacity(QColor::fromRgba(color), opacity);
    }
    // `color` with an 8-bit alpha.
    [[nodiscard]] static QColor withAlpha(QRgb color, int alpha);
    [[nodiscard]] static QColor color(QRgb value) { return QColor::fromRgba(value); }
};
