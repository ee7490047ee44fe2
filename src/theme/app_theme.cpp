#include "theme/app_theme.h"

#include "theme/app_fonts.h"
#include "theme/control_styles.h"
#include "theme/keld_palette.h"
#include "theme/theme_animator.h"

#include <QHash>
#include <QObject>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace {
QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

TextTheme makeTextTheme(const KeldTokens& t)
{
    return {{AppTheme::displayLarge, t.txtPrimary},   {AppTheme::displayMedium, t.txtPrimary},
            {AppTheme::displaySmall, t.txtPrimary},   {AppTheme::headlineLarge, t.txtPrimary},
            {AppTheme::headlineMedium, t.txtPrimary}, {AppTheme::headlineSmall, t.txtPrimary},
            {AppTheme::bodyLarge, t.txtPrimary},      {AppTheme::bodyMedium, t.txtPrimary},
            {AppTheme::bodySmall, t.txtSecondary},    {AppTheme::labelLarge, t.txtSecondary},
            {AppTheme::labelMedium, t.txtSecondary},  {AppTheme::labelSmall, t.txtTertiary}};
}

KeldTheme withoutTokens(KeldTheme theme)
{
    theme.tokens.reset();
    return theme;
}

// Scope themes by widget; removed when the widget goes.
QHash<const QWidget*, std::shared_ptr<const KeldTheme>>& scopes()
{
    static QHash<const QWidget*, std::shared_ptr<const KeldTheme>> table;
    return table;
}

const KeldTheme& bareTheme(bool dark)
{
    static const KeldTheme light = withoutTokens(AppTheme::lightTheme());
    static const KeldTheme darkTheme = withoutTokens(AppTheme::darkTheme());
    return dark ? darkTheme : light;
}

// The blend of `light` and `dark` by how dark the theme is; exact at either end.
QColor appThemeByDarkness(const KeldTokens& t, const QColor& light, const QColor& dark)
{
    if (t.darkness <= 0) {
        return light;
    }
    if (t.darkness >= 1) {
        return dark;
    }
    return lerpColor(light, dark, t.darkness);
}

// The soft card shadow of the light theme, for the decorations that keep it in every theme.
QList<BoxShadow> lightSoftShadow()
{
    const KeldTokens t = KeldTokens::light();
    return {{t.softShadow1, {0, 1}, 4, 0},
            {t.softShadow2, {0, 4}, 16, -2},
            {t.softShadow3, {0, 10}, 32, -4}};
}
} // namespace

KeldTheme AppTheme::lightTheme()
{
    const KeldTokens tokens = KeldTokens::light();
    KeldTheme t;
    t.colorScheme = {Brightness::light, argb(brandPrimary), argb(onBrand),     argb(brandSecondary),
                     QColor(Qt::black), argb(errorRed),     QColor(Qt::white), argb(0xFFE9E4D8),
                     argb(0xFF201C16),  QColor(Qt::white),  QColor(Qt::black)};
    t.fontFamily = AppFonts::family();
    t.textTheme = makeTextTheme(tokens);
    t.cursorColor = argb(accent);
    t.selectionColor = withOpacity(accent, 0.22);
    t.cardColor = argb(0xFFFAF7F0);
    t.cardBorder = argb(0xFFEAE7E2);
    t.inputFill = argb(0xFFF2EEE5);
    t.inputBorder = argb(0xFFEAE7E2);
    t.inputLabel = argb(0xFF5C5850);
    t.tokens = tokens;
    return t;
}

KeldTheme AppTheme::darkTheme()
{
    const KeldTokens tokens = KeldTokens::dark();
    KeldTheme t;
    t.colorScheme = {Brightness::dark,  argb(brandPrimary), argb(onBrand),     argb(brandSecondary),
                     QColor(Qt::black), argb(errorRed),     QColor(Qt::black), argb(0xFF191713),
                     argb(0xFFEFEAE0),  argb(0xFF121212),   QColor(Qt::white)};
    t.fontFamily = AppFonts::family();
    t.textTheme = makeTextTheme(tokens);
    t.scaffoldBackground = argb(0xFF191713);
    t.dividerColor = argb(0xFF3C3C3C);
    t.cursorColor = argb(accent);
    t.selectionColor = withOpacity(accent, 0.30);
    t.cardColor = argb(0xFF2B2720);
    t.cardBorder = argb(0xFF3C3C3C);
    t.inputFill = argb(0xFF221F18);
    t.inputBorder = argb(0xFF3C3C3C);
    t.inputLabel = argb(0xFFAEABA2);
    t.tokens = tokens;
    return t;
}

const KeldTheme& AppTheme::themeOf(const QWidget* context)
{
    const auto& table = scopes();
    if (!table.isEmpty()) {
        for (const QWidget* w = context; w; w = w->parentWidget()) {
            if (const auto it = table.constFind(w); it != table.constEnd()) {
                return **it;
            }
        }
    }
    if (const KeldTheme* app = ThemeAnimator::instance().current()) {
        return *app;
    }
    const QPalette palette = context ? context->palette() : QPalette();
    return bareTheme(palette.color(QPalette::Window).lightness() < 128);
}

void AppTheme::setScopeTheme(QWidget* scope, const KeldTheme& theme)
{
    if (!scope) {
        return;
    }
    auto& table = scopes();
    if (!table.contains(scope)) {
        QObject::connect(scope, &QObject::destroyed, [scope] { scopes().remove(scope); });
    }
    table.insert(scope, std::make_shared<const KeldTheme>(theme));
    scope->setPalette(theme.palette());
    scope->update();
}

void AppTheme::clearScopeTheme(QWidget* scope)
{
    scopes().remove(scope);
    if (scope) {
        scope->update();
    }
}

bool AppTheme::isDark(const QWidget* context)
{
    return themeOf(context).isDark();
}

const KeldTokens& AppTheme::tokens(const QWidget* context)
{
    const KeldTheme& theme = themeOf(context);
    if (theme.tokens) {
        return *theme.tokens;
    }
    static const KeldTokens light = KeldTokens::light();
    static const KeldTokens dark = KeldTokens::dark();
    return theme.isDark() ? dark : light;
}

QColor AppTheme::withAlpha(QRgb color, int alpha)
{
    QColor c = QColor::fromRgba(color);
    c.setAlpha(std::clamp(alpha, 0, 255));
    return c;
}

QColor AppTheme::withOpacity(const QColor& color, double opacity)
{
    QColor c = color;
    c.setAlphaF(std::clamp(opacity, 0.0, 1.0));
    return c;
}

// clang-format off
QColor AppTheme::bg(const QWidget* c) { return tokens(c).bg; }
QColor AppTheme::bgSecondary(const QWidget* c) { return tokens(c).bgSecondary; }
QColor AppTheme::bgCard(const QWidget* c) { return tokens(c).bgCard; }
QColor AppTheme::documentCanvas(const QWidget* c) { return tokens(c).documentCanvas; }
QColor AppTheme::txtPrimary(const QWidget* c) { return tokens(c).txtPrimary; }
QColor AppTheme::txtSecondary(const QWidget* c) { return tokens(c).txtSecondary; }
QColor AppTheme::txtTertiary(const QWidget* c) { return tokens(c).txtTertiary; }

QColor AppTheme::bgLight1(const QWidget* c) { return tokens(c).bgLight1; }
QColor AppTheme::bgTertiary(const QWidget* c) { return tokens(c).bgTertiary; }
QColor AppTheme::chatBubbleUser(const QWidget* c) { return tokens(c).chatBubbleUser; }
QColor AppTheme::sidebarBackground(const QWidget* c) { return tokens(c).sidebarBackground; }
QColor AppTheme::sidebarBorderColor(const QWidget* c) { return tokens(c).sidebarBorder; }
QColor AppTheme::bdrLight(const QWidget* c) { return tokens(c).borderLight; }
QColor AppTheme::bdrMedium(const QWidget* c) { return tokens(c).borderMedium; }
QColor AppTheme::bdrStrong(const QWidget* c) { return tokens(c).borderStrong; }
QColor AppTheme::bdrNeutral(const QWidget* c) { return tokens(c).borderNeutral; }
QColor AppTheme::dividerClr(const QWidget* c) { return tokens(c).divider; }
QColor AppTheme::txtMuted(const QWidget* c) { return tokens(c).textMutedGrey; }
QColor AppTheme::warmTextNearBlackClr(const QWidget* c) { return tokens(c).warmTextNearBlack; }
QColor AppTheme::warmTextBodyClr(const QWidget* c) { return tokens(c).warmTextBody; }
QColor AppTheme::warmTextMutedClr(const QWidget* c) { return tokens(c).warmTextMuted; }
QColor AppTheme::warmBorderSubtleClr(const QWidget* c) { return tokens(c).warmBorderSubtle; }
QColor AppTheme::warmSurfaceMutedClr(const QWidget* c) { return tokens(c).warmSurfaceMuted; }
QColor AppTheme::documentGridLine(const QWidget* c) { return tokens(c).documentGridLine; }
QColor AppTheme::shimmerBg(const QWidget* c) { return tokens(c).shimmerBase; }
QColor AppTheme::shimmerHl(const QWidget* c) { return tokens(c).shimmerHighlight; }
QColor AppTheme::successClr(const QWidget* c) { return tokens(c).statusSuccess; }
QColor AppTheme::warningClr(const QWidget* c) { return tokens(c).statusAlert; }
QColor AppTheme::infoClr(const QWidget* c) { return tokens(c).statusInfo; }
QColor AppTheme::errorBg(const QWidget* c) { return tokens(c).errorBg; }
QColor AppTheme::successBg(const QWidget* c) { return tokens(c).successBg; }
QColor AppTheme::warningBg(const QWidget* c) { return tokens(c).warningBg; }
QColor AppTheme::infoBg(const QWidget* c) { return tokens(c).infoBg; }
QColor AppTheme::hitlCardBg(const QWidget* c) { return tokens(c).hitlCardBg; }
QColor AppTheme::hitlBorderColor(const QWidget* c) { return tokens(c).hitlBorder; }
QColor AppTheme::hitlHeaderColor(const QWidget* c) { return tokens(c).hitlHeader; }
QColor AppTheme::hitlSeparatorColor(const QWidget* c) { return tokens(c).hitlSeparator; }
QColor AppTheme::avatarBg(const QWidget* c) { return tokens(c).avatarBg; }
QColor AppTheme::avatarFg(const QWidget* c) { return tokens(c).avatarFg; }
// clang-format on

QColor AppTheme::bdrHairline(const QWidget* c)
{
    return withOpacity(bdrNeutral(c), 0.3);
}

QColor AppTheme::subtleOverlay(const QWidget* c, double opacity)
{
    // Black at `opacity` in light, the ink of the theme 0.03 stronger in dark.
    const KeldTokens& t = tokens(c);
    return withOpacity(t.overlayInk, opacity + 0.03 * t.darkness);
}

QColor AppTheme::accentAdapted(const QWidget* c, const QColor& color)
{
    return appThemeByDarkness(tokens(c), color, darkAdapted(color));
}

QColor AppTheme::accentBgTint(const QWidget* c, const QColor& color)
{
    return withOpacity(accentAdapted(c, color), 0.12 + 0.03 * tokens(c).darkness);
}

QColor AppTheme::accentText(const QWidget* c, const QColor& color)
{
    return withOpacity(accentAdapted(c, color), 1.0);
}

QList<BoxShadow> AppTheme::shadowThemed(const QWidget* c)
{
    // The three shadow layers of the clean card record.
    const KeldTokens& t = tokens(c);
    const CardStyle& style = CardStyles::clean;
    return visibleShadows({{roleColor(t, style.shadow1), {0, 1}, 4, 0},
                           {roleColor(t, style.shadow2), {0, 4}, 16, -2},
                           {roleColor(t, style.shadow3), {0, 10}, 32, -4}});
}

QList<BoxShadow> AppTheme::shadowThemedMd(const QWidget* c)
{
    const KeldTokens& t = tokens(c);
    return visibleShadows({{t.raisedShadowDark, {0, 2}, 8, 0},
                           {t.raisedShadow1, {0, 2}, 8, -2},
                           {t.raisedShadow2, {0, 10}, 28, -4},
                           {t.raisedShadow3, {0, 20}, 48, -8}});
}

BoxDecoration AppTheme::cleanCardDecorationThemed(const QWidget* c, const CleanCardOptions& o)
{
    // The clean card record; the options replace its fill, outline and shadows.
    const KeldTokens& t = tokens(c);
    const CardStyle& style = CardStyles::clean;
    BoxDecoration d;
    d.fill = o.backgroundColor.value_or(roleColor(t, style.fill));
    d.borderColor = o.borderColor.value_or(roleColor(t, style.border));
    d.borderWidth = style.borderWidth;
    d.radius = CornerRadii::all(o.borderRadius);
    d.shadows = o.shadow.value_or(shadowThemed(c));
    return d;
}

QColor AppTheme::darkBlend(const QWidget* c, const QColor& light, const QColor& dark)
{
    return appThemeByDarkness(tokens(c), light, dark);
}

QList<BoxShadow> AppTheme::visibleShadows(const QList<BoxShadow>& shadows)
{
    QList<BoxShadow> shown;
    for (const BoxShadow& s : shadows) {
        if (s.color.alpha() > 0) {
            shown.append(s);
        }
    }
    return shown;
}

BoxDecoration AppTheme::cleanCardDecoration()
{
    return {AppTheme::withAlpha(KeldPalette::green600, 0x0A),
            AppTheme::withAlpha(KeldPalette::green600, 0x1F), 0.5, CornerRadii::all(16),
            lightSoftShadow()};
}

BoxDecoration AppTheme::chipDecoration()
{
    return {argb(KeldPalette::sand100),
            AppTheme::withAlpha(KeldPalette::black, 0x0A),
            0.5,
            CornerRadii::all(8),
            {}};
}

BoxDecoration AppTheme::bottomSheetDecorationThemed(const QWidget* c)
{
    const KeldTokens& t = tokens(c);
    BoxDecoration d;
    d.fill = t.bgCard;
    d.radius = CornerRadii::top(20);
    d.shadows = visibleShadows({{t.sheetShadow, {0, -4}, 16, 0}});
    return d;
}
