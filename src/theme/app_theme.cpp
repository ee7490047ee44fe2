#include "theme/app_theme.h"

#include "theme/app_fonts.h"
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

QColor pick(const QWidget* context, QRgb light, QRgb dark)
{
    return argb(AppTheme::isDark(context) ? dark : light);
}

TextTheme makeTextTheme(const KeldTokens& t)
{
    return {{AppTheme::displayLarge, t.txtPrimary},  {AppTheme::displayMedium, t.txtPrimary},
            {AppTheme::displaySmall, t.txtPrimary},  {AppTheme::headlineLarge, t.txtPrimary},
            {AppTheme::headlineMedium, t.txtPrimary}, {AppTheme::headlineSmall, t.txtPrimary},
            {AppTheme::bodyLarge, t.txtPrimary},     {AppTheme::bodyMedium, t.txtPrimary},
            {AppTheme::bodySmall, t.txtSecondary},   {AppTheme::labelLarge, t.txtSecondary},
            {AppTheme::labelMedium, t.txtSecondary}, {AppTheme::labelSmall, t.txtTertiary}};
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

// The token slot when the theme carries tokens, else the fixed value by brightness.
template <typename Slot>
QColor tokenOr(const QWidget* context, Slot slot, QRgb light, QRgb dark)
{
    const KeldTheme& theme = AppTheme::themeOf(context);
    if (theme.tokens) {
        return (*theme.tokens).*slot;
    }
    return argb(theme.isDark() ? dark : light);
}
} // namespace

KeldTheme AppTheme::lightTheme()
{
    const KeldTokens tokens = KeldTokens::light();
    KeldTheme t;
    t.colorScheme = {Brightness::light, argb(brandPrimary), argb(onBrand), argb(brandSecondary),
                     QColor(Qt::black), argb(errorRed), QColor(Qt::white), argb(0xFFE9E4D8),
                     argb(0xFF201C16), QColor(Qt::white), QColor(Qt::black)};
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
    t.colorScheme = {Brightness::dark, argb(brandPrimary), argb(onBrand), argb(brandSecondary),
                     QColor(Qt::black), argb(errorRed), QColor(Qt::black), argb(0xFF191713),
                     argb(0xFFEFEAE0), argb(0xFF121212), QColor(Qt::white)};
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

QColor AppTheme::withOpacity(const QColor& color, double opacity)
{
    QColor c = color;
    c.setAlphaF(std::clamp(opacity, 0.0, 1.0));
    return c;
}

// clang-format off
QColor AppTheme::bg(const QWidget* c) { return tokenOr(c, &KeldTokens::bg, 0xFFE9E4D8, 0xFF191713); }
QColor AppTheme::bgSecondary(const QWidget* c) { return tokenOr(c, &KeldTokens::bgSecondary, 0xFFF2EEE5, 0xFF221F18); }
QColor AppTheme::bgCard(const QWidget* c) { return tokenOr(c, &KeldTokens::bgCard, 0xFFFAF7F0, 0xFF2B2720); }
QColor AppTheme::documentCanvas(const QWidget* c) { return tokenOr(c, &KeldTokens::documentCanvas, 0xFFFFFEFA, 0xFF363027); }
QColor AppTheme::txtPrimary(const QWidget* c) { return tokenOr(c, &KeldTokens::txtPrimary, 0xFF201C16, 0xFFEFEAE0); }
QColor AppTheme::txtSecondary(const QWidget* c) { return tokenOr(c, &KeldTokens::txtSecondary, 0xFF5C5850, 0xFFAEABA2); }
QColor AppTheme::txtTertiary(const QWidget* c) { return tokenOr(c, &KeldTokens::txtTertiary, 0xFF8C887F, 0xFF7B7871); }

QColor AppTheme::bgLight1(const QWidget* c) { return pick(c, 0xFFE9E4D8, 0xFF191713); }
QColor AppTheme::bgTertiary(const QWidget* c) { return pick(c, 0xFFEEE9DE, 0xFF332E25); }
QColor AppTheme::chatBubbleUser(const QWidget* c) { return pick(c, 0xFFFAF7F0, 0xFF2B2720); }
QColor AppTheme::sidebarBackground(const QWidget* c) { return pick(c, 0xFFF0ECE3, 0xFF221F18); }
QColor AppTheme::sidebarBorderColor(const QWidget* c) { return pick(c, 0xFFE4DFD5, 0xFF3C3C3C); }
QColor AppTheme::bdrLight(const QWidget* c) { return pick(c, 0xFFEAE7E2, 0xFF3C3C3C); }
QColor AppTheme::bdrMedium(const QWidget* c) { return pick(c, 0xFFDCD8D0, 0xFF4A4A4A); }
QColor AppTheme::bdrStrong(const QWidget* c) { return pick(c, 0xFFB8B0A4, 0xFF505050); }
QColor AppTheme::bdrNeutral(const QWidget* c) { return pick(c, 0x20000000, 0x30FFFFFF); }
QColor AppTheme::dividerClr(const QWidget* c) { return pick(c, 0x1A111827, 0xFF333333); }
QColor AppTheme::txtMuted(const QWidget* c) { return pick(c, 0xFFD1D5DB, 0xFF5A5A5A); }
QColor AppTheme::warmTextNearBlackClr(const QWidget* c) { return pick(c, 0xFF2D2923, 0xFFEFEAE0); }
QColor AppTheme::warmTextBodyClr(const QWidget* c) { return pick(c, 0xFF5C564E, 0xFFAEABA2); }
QColor AppTheme::warmTextMutedClr(const QWidget* c) { return pick(c, 0xFF8C837A, 0xFF7B7871); }
QColor AppTheme::warmBorderSubtleClr(const QWidget* c) { return pick(c, 0xFFE8E2DA, 0xFF3C3C3C); }
QColor AppTheme::warmSurfaceMutedClr(const QWidget* c) { return pick(c, 0xFFF7F4EC, 0xFF221F18); }
QColor AppTheme::documentGridLine(const QWidget* c) { return pick(c, 0xFFE8E3D9, 0xFF4A443A); }
QColor AppTheme::shimmerBg(const QWidget* c) { return pick(c, 0xFFF5F5F2, 0xFF222222); }
QColor AppTheme::shimmerHl(const QWidget* c) { return pick(c, 0xFFFFFFFF, 0xFF363636); }
QColor AppTheme::successClr(const QWidget* c) { return pick(c, 0xFF0F7B0F, 0xFF34A853); }
QColor AppTheme::warningClr(const QWidget* c) { return pick(c, 0xFFCA5D00, 0xFFE8A33D); }
QColor AppTheme::infoClr(const QWidget* c) { return pick(c, 0xFF0078D4, 0xFF4DA3E8); }
QColor AppTheme::errorBg(const QWidget* c) { return pick(c, 0xFFFFE7E8, 0xFF2E1A1A); }
QColor AppTheme::successBg(const QWidget* c) { return pick(c, 0xFFE1F5E1, 0xFF1A2E1A); }
QColor AppTheme::warningBg(const QWidget* c) { return pick(c, 0xFFFFF4E1, 0xFF2E2518); }
QColor AppTheme::infoBg(const QWidget* c) { return pick(c, 0xFFE1F5FE, 0xFF1A2230); }
QColor AppTheme::hitlCardBg(const QWidget* c) { return pick(c, 0xFFFDF6F0, 0xFF2A2420); }
// clang-format on

QColor AppTheme::bdrHairline(const QWidget* c)
{
    return withOpacity(bdrNeutral(c), 0.3);
}

QColor AppTheme::subtleOverlay(const QWidget* c, double opacity)
{
    return isDark(c) ? withOpacity(Qt::white, opacity + 0.03) : withOpacity(Qt::black, opacity);
}

QColor AppTheme::accentAdapted(const QWidget* c, const QColor& color)
{
    if (!isDark(c)) {
        return color;
    }
    const QColor hsl = color.toHsl();
    const double s = std::clamp(hsl.hslSaturationF() * 0.8, 0.0, 1.0);
    const double l = std::clamp(hsl.lightnessF() + 0.15, 0.0, 0.9);
    return QColor::fromHslF(hsl.hslHueF(), float(s), float(l), color.alphaF()).toRgb();
}

QColor AppTheme::accentBgTint(const QWidget* c, const QColor& color)
{
    return withOpacity(accentAdapted(c, color), isDark(c) ? 0.15 : 0.12);
}

QColor AppTheme::accentText(const QWidget* c, const QColor& color)
{
    return withOpacity(accentAdapted(c, color), 1.0);
}

QColor AppTheme::avatarBg(const QWidget* c)
{
    return isDark(c) ? withOpacity(Qt::white, 0.12) : accentBgTint(c, argb(accent));
}

QColor AppTheme::avatarFg(const QWidget* c)
{
    return isDark(c) ? QColor(Qt::white) : accentText(c, argb(accent));
}

QColor AppTheme::hitlBorderColor(const QWidget* c)
{
    return withOpacity(accent, isDark(c) ? 0.25 : 0.35);
}

QColor AppTheme::hitlHeaderColor(const QWidget* c)
{
    return isDark(c) ? withOpacity(accent, 0.85) : argb(0xFFBF5A28);
}

QColor AppTheme::hitlSeparatorColor(const QWidget* c)
{
    return withOpacity(accent, isDark(c) ? 0.12 : 0.18);
}

namespace {
QList<BoxShadow> lightSoftShadow()
{
    return {{argb(0x03000000), {0, 1}, 4, 0},
            {argb(0x04000000), {0, 4}, 16, -2},
            {argb(0x02000000), {0, 10}, 32, -4}};
}
} // namespace

QList<BoxShadow> AppTheme::shadowThemed(const QWidget* c)
{
    return isDark(c) ? QList<BoxShadow>{} : lightSoftShadow();
}

QList<BoxShadow> AppTheme::shadowThemedMd(const QWidget* c)
{
    if (isDark(c)) {
        return {{argb(0x20000000), {0, 2}, 8, 0}};
    }
    return {{argb(0x06000000), {0, 2}, 8, -2},
            {argb(0x08000000), {0, 10}, 28, -4},
            {argb(0x04000000), {0, 20}, 48, -8}};
}

BoxDecoration AppTheme::cleanCardDecorationThemed(const QWidget* c, const CleanCardOptions& o)
{
    const bool dark = isDark(c);
    BoxDecoration d;
    d.fill = o.backgroundColor.value_or(argb(dark ? 0xFF2B2720 : 0xFFFAF7F0));
    d.borderColor = o.borderColor.value_or(withOpacity(dark ? Qt::white : Qt::black, 0.3));
    d.borderWidth = 0.5;
    d.radius = CornerRadii::all(o.borderRadius);
    d.shadows = o.shadow.value_or(dark ? QList<BoxShadow>{} : lightSoftShadow());
    return d;
}

BoxDecoration AppTheme::cleanCardDecoration()
{
    return {argb(0x0A2D8B3D), argb(0x1F2D8B3D), 0.5, CornerRadii::all(16), lightSoftShadow()};
}

BoxDecoration AppTheme::chipDecoration()
{
    return {argb(0xFFF2EEE5), argb(0x0A000000), 0.5, CornerRadii::all(8), {}};
}

BoxDecoration AppTheme::bottomSheetDecorationThemed(const QWidget* c)
{
    const bool dark = isDark(c);
    BoxDecoration d;
    d.fill = argb(dark ? 0xFF2B2720 : 0xFFFAF7F0);
    d.radius = CornerRadii::top(20);
    if (!dark) {
        d.shadows = {{argb(0x0A000000), {0, -4}, 16, 0}};
    }
    return d;
}
