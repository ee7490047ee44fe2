#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/keld_tokens.h"
#include "theme/provider_icons.h"
#include "theme/strip_palette.h"
#include "theme/theme_animator.h"
#include "theme/ui/circular_loader.h"
#include "theme/zoom_scope.h"

#include <QFile>
#include <QTest>
#include <QVariantAnimation>
#include <QWidget>

#include <array>
#include <functional>
#include <utility>

namespace {
QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

// Colours that used to be picked by the theme's brightness, each read through its helper.
using PickedColourReader = std::pair<const char*, std::function<QColor(const QWidget*)>>;
const std::array<PickedColourReader, 10>& pickedColourReaders()
{
    static const std::array<PickedColourReader, 10> readers{{
        {"sidebar background", [](const QWidget* w) { return AppTheme::sidebarBackground(w); }},
        {"light border", [](const QWidget* w) { return AppTheme::bdrLight(w); }},
        {"approval card", [](const QWidget* w) { return AppTheme::hitlCardBg(w); }},
        {"approval heading", [](const QWidget* w) { return AppTheme::hitlHeaderColor(w); }},
        {"info", [](const QWidget* w) { return AppTheme::infoClr(w); }},
        {"hover wash", [](const QWidget* w) { return AppTheme::subtleOverlay(w, 0.05); }},
        {"adapted accent",
         [](const QWidget* w) { return AppTheme::accentAdapted(w, argb(AppTheme::errorRed)); }},
        {"card outline",
         [](const QWidget* w) { return AppTheme::cleanCardDecorationThemed(w).borderColor; }},
        {"idle send button", [](const QWidget* w) { return AppTheme::tokens(w).sendIdleTop; }},
        {"window caption hover", [](const QWidget* w) { return AppTheme::tokens(w).captionHover; }},
    }};
    return readers;
}

// Roles of marks and washes the widgets used to pick from the palette, with their light and
// dark values (most are the same in both themes).
struct RoleValues {
    const char* name;
    QColor KeldTokens::*role;
    QRgb light;
    QRgb dark;
};
const std::array<RoleValues, 11>& widgetRoleValues()
{
    static const std::array<RoleValues, 11> roles{{
        {"table stripe", &KeldTokens::gridStripe, 0xFFF7F4EC, 0xFF3A3530},
        {"relevance callout", &KeldTokens::relevanceTone, 0xFF4A7FBF, 0xFF4A7FBF},
        {"picture placeholder", &KeldTokens::mediaPlaceholder, 0xFF8C887F, 0xFF8C887F},
        {"document paper", &KeldTokens::pagePaper, 0xFFFFFFFF, 0xFFFFFFFF},
        {"brand ink", &KeldTokens::brandInk, 0xFF3D4A94, 0xFFB4BCF0},
        {"leader accent end", &KeldTokens::leaderAccentEnd, 0xFFE8956A, 0xFFE8956A},
        {"leader avatar", &KeldTokens::leaderAvatarFill, 0xFFFDF6F0, 0xFFFDF6F0},
        {"expired mark", &KeldTokens::expiredMark, 0xFFF59E0B, 0xFFF59E0B},
        {"warning wash", &KeldTokens::toneWarningWash, 0xFFFFF4E1, 0xFFFFF4E1},
        {"danger wash", &KeldTokens::toneDangerWash, 0xFFFFE7E8, 0xFFFFE7E8},
        {"muted tone", &KeldTokens::toneMuted, 0xFF8C837A, 0xFF8C837A},
    }};
    return roles;
}

// A widget under a theme of its own, so tests do not depend on the application's theme.
struct Themed {
    explicit Themed(const KeldTheme& theme) { AppTheme::setScopeTheme(&root, theme); }
    QWidget root;
    QWidget* child = new QWidget(&root);
};
} // namespace

class TestThemeTokens final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lerpMovesEveryChannel()
    {
        const KeldTokens light = KeldTokens::light();
        const KeldTokens dark = KeldTokens::dark();
        QCOMPARE(light.lerp(dark, 0.0), light);
        QCOMPARE(light.lerp(dark, 1.0), dark);
        const KeldTokens half = light.lerp(dark, 0.5);
        // 0x0A000000 → 0x12FFFFFF: alpha and colour both move.
        QCOMPARE(half.neutralTint, QColor(128, 128, 128, 14));
        QCOMPARE(half.bg,
                 QColor((0xE9 + 0x19 + 1) / 2, (0xE4 + 0x17 + 1) / 2, (0xD8 + 0x13 + 1) / 2));
        QCOMPARE(light.lerp(nullptr, 0.7), light);
    }

    void equalityAndHashAreByValue()
    {
        const KeldTokens a = KeldTokens::light();
        KeldTokens b = KeldTokens::light();
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        b.onAccent = QColor(Qt::red);
        QVERIFY(!(a == b));
    }

    void helpersReadTheThemeAround_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("withTokens");
        QTest::newRow("light with tokens") << false << true;
        QTest::newRow("dark with tokens") << true << true;
        QTest::newRow("light theme without tokens falls back") << false << false;
        QTest::newRow("dark theme without tokens falls back") << true << false;
    }

    void helpersReadTheThemeAround()
    {
        QFETCH(bool, dark);
        QFETCH(bool, withTokens);
        KeldTheme theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        if (!withTokens) {
            theme.tokens.reset();
        }
        Themed w(theme);
        QCOMPARE(AppTheme::isDark(w.child), dark);
        QCOMPARE(AppTheme::bg(w.child), argb(dark ? 0xFF191713 : 0xFFE9E4D8));
        QCOMPARE(AppTheme::txtPrimary(w.child), argb(dark ? 0xFFEFEAE0 : 0xFF201C16));
        QCOMPARE(AppTheme::txtTertiary(w.child), argb(dark ? 0xFF7B7871 : 0xFF8C887F));
        QCOMPARE(AppTheme::bdrLight(w.child), argb(dark ? 0xFF3C3C3C : 0xFFEAE7E2));
        QCOMPARE(AppTheme::subtleOverlay(w.child, 0.05),
                 dark ? AppTheme::withOpacity(Qt::white, 0.08)
                      : AppTheme::withOpacity(Qt::black, 0.05));
        // The hairline replaces the alpha of bdrNeutral; it does not scale it.
        QCOMPARE(AppTheme::bdrHairline(w.child).alphaF(),
                 AppTheme::withOpacity(Qt::black, 0.3).alphaF());
        QVERIFY(AppTheme::bdrHairline(w.child).alpha() > AppTheme::bdrNeutral(w.child).alpha());
    }

    void tokensOfTheScopeWin()
    {
        KeldTheme theme = AppTheme::lightTheme();
        theme.tokens->bg = QColor(Qt::red);
        Themed w(theme);
        QCOMPARE(AppTheme::bg(w.child), QColor(Qt::red));
        QCOMPARE(AppTheme::bgLight1(w.child), argb(0xFFE9E4D8));
    }

    void accentAdaptation()
    {
        Themed light(AppTheme::lightTheme());
        Themed dark(AppTheme::darkTheme());
        const QColor accent = argb(AppTheme::accent);
        QCOMPARE(AppTheme::accentAdapted(light.child, accent), accent);
        const QColor adapted = AppTheme::accentAdapted(dark.child, accent).toHsl();
        QCOMPARE(qRound(adapted.hslHueF() * 360), qRound(accent.toHsl().hslHueF() * 360));
        QVERIFY(qAbs(adapted.hslSaturationF() - accent.toHsl().hslSaturationF() * 0.8) < 0.01);
        QVERIFY(qAbs(adapted.lightnessF() - (accent.toHsl().lightnessF() + 0.15)) < 0.01);
        const QColor pale = AppTheme::accentAdapted(dark.child, QColor::fromHslF(0.5, 0.5, 0.8));
        QVERIFY(qAbs(pale.toHsl().lightnessF() - 0.9) < 0.01);
    }

    void cleanCardDecoration()
    {
        Themed dark(AppTheme::darkTheme());
        const BoxDecoration bare = AppTheme::cleanCardDecorationThemed(dark.child);
        QVERIFY(bare.shadows.isEmpty());
        QCOMPARE(bare.borderColor, AppTheme::withOpacity(Qt::white, 0.3));
        QCOMPARE(bare.fill, argb(0xFF2B2720));
        const QList<BoxShadow> given{{QColor(Qt::black), {0, 1}, 2, 0}};
        AppTheme::CleanCardOptions options;
        options.shadow = given;
        QCOMPARE(AppTheme::cleanCardDecorationThemed(dark.child, options).shadows, given);
    }

    void darkScaffoldIsItsSurface()
    {
        QCOMPARE(AppTheme::darkTheme().scaffoldBackground,
                 std::optional(AppTheme::darkTheme().colorScheme.surface));
        QCOMPARE(AppTheme::lightTheme().scaffoldBackground, std::nullopt);
    }

    void stripColours_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("empty key gives index 0") << QString() << argb(0xFF130303);
        QTest::newRow("a gives 97 mod 12") << QStringLiteral("a") << argb(0xFFE53935);
        // U+1F600 counts once: 128512 mod 12 = 4 (its two halves would give another index).
        QTest::newRow("a surrogate pair is one code point")
            << QString::fromUcs4(U"\U0001F600") << argb(0xFF7CB342);
    }

    void stripColours()
    {
        QFETCH(QString, key);
        QFETCH(QColor, colour);
        QCOMPARE(stripColorFor(key), colour);
    }

    void providerIcons_data()
    {
        QTest::addColumn<std::optional<QString>>("provider");
        QTest::addColumn<std::optional<QString>>("fallback");
        QTest::addColumn<std::optional<QString>>("expected");
        const auto s = [](const char* t) { return std::optional(QString::fromLatin1(t)); };
        QTest::newRow("capitals") << s("YouTube") << s("f") << s("assets/icons/youtube.svg");
        QTest::newRow("meta ads") << s("meta_ads") << std::optional<QString>()
                                  << s("assets/icons/facebook.svg");
        QTest::newRow("unknown gives fallback")
            << s("myspace") << s("assets/icons/article.svg") << s("assets/icons/article.svg");
        QTest::newRow("empty without fallback")
            << s("") << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("absent") << std::optional<QString>() << s("f") << s("f");
    }

    void providerIcons()
    {
        QFETCH(std::optional<QString>, provider);
        QFETCH(std::optional<QString>, fallback);
        QFETCH(std::optional<QString>, expected);
        const auto asset = providerIconAsset(provider, fallback);
        QCOMPARE(asset, expected);
    }

    void everyAssetIsEmbedded()
    {
        for (const char* key :
             {"x", "youtube", "facebook", "instagram", "linkedin", "reddit", "news", "newspaper",
              "telegram", "whatsapp", "medium", "pinterest", "tiktok", "snapchat", "quora",
              "github", "email", "connection", "article"}) {
            const auto asset = providerIconAsset(QString::fromLatin1(key),
                                                 QStringLiteral("assets/icons/article.svg"));
            QVERIFY2(QFile::exists(assetResourcePath(*asset)), key);
        }
        for (const AppIcon& icon : AppIcons::all()) {
            QVERIFY2(!AppIcons::pixmap(icon, 16, Qt::black).isNull(), icon.name);
        }
        QCOMPARE(AppIcons::byCodePoint(0xE1B2), std::optional(AppIcons::close));
        QCOMPARE(AppIcons::byCodePoint(0xE06D), std::optional(AppIcons::chevronDown));
    }

    void themeChangeAnimatesOver200ms()
    {
        ThemeAnimator& animator = ThemeAnimator::instance();
        animator.setTheme(AppTheme::lightTheme());
        QWidget w;
        animator.animateTo(AppTheme::darkTheme());
        QVERIFY(animator.isAnimating());
        QCOMPARE(animator.animation()->duration(), 200);
        QCOMPARE(AppTheme::bg(&w), argb(0xFFE9E4D8));
        animator.animation()->setCurrentTime(100);
        QCOMPARE(AppTheme::bg(&w), lerpColor(argb(0xFFE9E4D8), argb(0xFF191713), 0.5));
        animator.animation()->setCurrentTime(200);
        QCOMPARE(AppTheme::bg(&w), argb(0xFF191713));
        QVERIFY(AppTheme::isDark(&w));
        animator.setTheme(AppTheme::lightTheme());
    }

    void everySlotIsSetInBothThemes()
    {
        const KeldTokens light = KeldTokens::light();
        const KeldTokens dark = KeldTokens::dark();
        for (QColor KeldTokens::*slot : KeldTokenSlots::all()) {
            QVERIFY((light.*slot).isValid());
            QVERIFY((dark.*slot).isValid());
        }
        QCOMPARE(light.darkness, 0.0);
        QCOMPARE(dark.darkness, 1.0);
    }

    void widgetRolesHaveTheirValuesInBothThemes_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(widgetRoleValues().size()); ++i) {
            QTest::newRow(widgetRoleValues()[i].name) << i;
        }
    }

    void widgetRolesHaveTheirValuesInBothThemes()
    {
        QFETCH(int, index);
        const RoleValues& row = widgetRoleValues()[index];
        QCOMPARE(KeldTokens::light().*row.role, argb(row.light));
        QCOMPARE(KeldTokens::dark().*row.role, argb(row.dark));
    }

    void formerlyPickedColoursMoveWithTheTheme_data()
    {
        QTest::addColumn<int>("reader");
        for (int i = 0; i < int(pickedColourReaders().size()); ++i) {
            QTest::newRow(pickedColourReaders()[i].first) << i;
        }
    }

    // Half-way through the 200 ms change a colour that used to be picked by brightness (and so
    // jumped at the half) lies strictly between its light and dark values.
    void formerlyPickedColoursMoveWithTheTheme()
    {
        QFETCH(int, reader);
        const auto& read = pickedColourReaders()[reader].second;
        ThemeAnimator& animator = ThemeAnimator::instance();
        QWidget w;
        animator.setTheme(AppTheme::lightTheme());
        const QColor light = read(&w);
        animator.setTheme(AppTheme::darkTheme());
        const QColor dark = read(&w);
        QVERIFY(light != dark);
        animator.setTheme(AppTheme::lightTheme());
        animator.animateTo(AppTheme::darkTheme());
        animator.animation()->setCurrentTime(100);
        const QColor half = read(&w);
        animator.animation()->setCurrentTime(200);
        QCOMPARE(read(&w), dark);
        animator.setTheme(AppTheme::lightTheme());
        QCOMPARE(read(&w), light);
        QVERIFY2(half != light && half != dark, qPrintable(half.name(QColor::HexArgb)));
        const auto between = [](int a, int b, int x) {
            return x >= std::min(a, b) && x <= std::max(a, b);
        };
        QVERIFY(between(light.red(), dark.red(), half.red()));
        QVERIFY(between(light.green(), dark.green(), half.green()));
        QVERIFY(between(light.blue(), dark.blue(), half.blue()));
        QVERIFY(between(light.alpha(), dark.alpha(), half.alpha()));
    }

    void zoomScopeKeepsHairlines()
    {
        QWidget pane;
        QWidget* child = new QWidget(&pane);
        QCOMPARE(ZoomScope::of(child), 1.0);
        ZoomScope::setFactor(&pane, 0.6);
        QCOMPARE(ZoomScope::of(child), 0.6);
        QCOMPARE(ZoomScope::px(child, 10), 6.0);
        QCOMPARE(ZoomScope::pxi(child, 0.5), 1);
        QCOMPARE(ZoomScope::px(child, 0), 0.0);
        QCOMPARE(ZoomScope::font(child, AppTheme::bodyMedium).pixelSize(), 10);
    }

    void treesMovedAcrossScopesTakeTheNewFactor()
    {
        // Built outside any scope, then moved in (and out again): the control deep inside must
        // size itself by where it now is, not where it was built.
        QWidget pane;
        ZoomScope::setFactor(&pane, 1.5);
        auto* tree = new QWidget;
        auto* inner = new QWidget(tree);
        auto* loader = new CircularLoader(20, 2, QColor(Qt::red), 1000, inner);
        QCOMPARE(loader->size(), QSize(20, 20));

        tree->setParent(&pane);
        QCOMPARE(loader->size(), QSize(30, 30));

        QWidget outside;
        tree->setParent(&outside);
        QCOMPARE(loader->size(), QSize(20, 20));
    }
};

KELD_TEST(TestThemeTokens);
#include "tst_theme_tokens.moc"
