#include "support/test_registry.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"

#include <QTest>

#include <array>
#include <utility>

namespace {
// Each step of the ramp under its two names: the theme's and the named styles'.
const std::array<std::pair<TextStyle, TextStyle>, 17> kTextStylesRamp{{
    {TextStyles::displayLarge, AppTheme::displayLarge},
    {TextStyles::displayMedium, AppTheme::displayMedium},
    {TextStyles::displaySmall, AppTheme::displaySmall},
    {TextStyles::headlineLarge, AppTheme::headlineLarge},
    {TextStyles::headlineMedium, AppTheme::headlineMedium},
    {TextStyles::headlineSmall, AppTheme::headlineSmall},
    {TextStyles::bodyLarge, AppTheme::bodyLarge},
    {TextStyles::bodyMedium, AppTheme::bodyMedium},
    {TextStyles::bodySmall, AppTheme::bodySmall},
    {TextStyles::labelLarge, AppTheme::labelLarge},
    {TextStyles::labelMedium, AppTheme::labelMedium},
    {TextStyles::labelSmall, AppTheme::labelSmall},
    {TextStyles::caption, AppTheme::caption},
    {TextStyles::sectionLabel, AppTheme::sectionLabel},
    {TextStyles::overline, AppTheme::overline},
    {TextStyles::overlineStrong, AppTheme::overlineStrong},
    {TextStyles::compactTitle, AppTheme::compactTitle},
}};
} // namespace

class TestTextStyles final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typeRamp_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("weight");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<double>("height");
        QTest::newRow("displayLarge") << 0 << 38.0 << 700 << -0.2 << 1.2;
        QTest::newRow("displayMedium") << 1 << 30.0 << 700 << 0.0 << 1.25;
        QTest::newRow("displaySmall") << 2 << 26.0 << 600 << 0.1 << 1.3;
        QTest::newRow("headlineLarge") << 3 << 22.0 << 600 << 0.1 << 1.4;
        QTest::newRow("headlineMedium") << 4 << 20.0 << 600 << 0.15 << 1.4;
        QTest::newRow("headlineSmall") << 5 << 18.0 << 600 << 0.2 << 1.4;
        QTest::newRow("bodyLarge") << 6 << 17.0 << 400 << 0.2 << 1.6;
        QTest::newRow("bodyMedium") << 7 << 16.0 << 400 << 0.2 << 1.55;
        QTest::newRow("bodySmall") << 8 << 14.0 << 300 << 0.25 << 1.4;
        QTest::newRow("labelLarge") << 9 << 16.0 << 500 << 0.2 << 1.4;
        QTest::newRow("labelMedium") << 10 << 14.0 << 400 << 0.2 << 1.4;
        QTest::newRow("labelSmall") << 11 << 12.0 << 300 << 0.6 << 1.4;
        QTest::newRow("caption") << 12 << 12.0 << 400 << 0.0 << 1.4;
        QTest::newRow("sectionLabel") << 13 << 12.0 << 600 << 0.6 << 1.3;
        QTest::newRow("overline") << 14 << 12.0 << 500 << 1.0 << 1.4;
        QTest::newRow("overlineStrong") << 15 << 12.0 << 700 << 1.1 << 1.3;
        QTest::newRow("compactTitle") << 16 << 13.0 << 500 << -0.1 << 1.35;
    }

    // The theme's names and the named styles are one ramp, with the sizes the pages were
    // built to.
    void typeRamp()
    {
        QFETCH(int, step);
        QFETCH(double, size);
        QFETCH(int, weight);
        QFETCH(double, spacing);
        QFETCH(double, height);
        const auto& [named, themed] = kTextStylesRamp.at(size_t(step));
        QVERIFY(named == (TextStyle{size, weight, spacing, height}));
        QVERIFY(themed == named);
    }

    void overridesChangeOneField_data()
    {
        QTest::addColumn<int>("modifier");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("weight");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<double>("height");
        // From bodySmall {14, 300, 0.25, 1.4}.
        QTest::newRow("size") << 0 << 10.0 << 10.0 << 300 << 0.25 << 1.4;
        QTest::newRow("weight") << 1 << 600.0 << 14.0 << 600 << 0.25 << 1.4;
        QTest::newRow("spacing to zero") << 2 << 0.0 << 14.0 << 300 << 0.0 << 1.4;
        QTest::newRow("negative spacing") << 2 << -0.2 << 14.0 << 300 << -0.2 << 1.4;
        QTest::newRow("height") << 3 << 1.6 << 14.0 << 300 << 0.25 << 1.6;
    }

    // A one-off style is a named style with its difference; nothing else moves.
    void overridesChangeOneField()
    {
        QFETCH(int, modifier);
        QFETCH(double, value);
        QFETCH(double, size);
        QFETCH(int, weight);
        QFETCH(double, spacing);
        QFETCH(double, height);
        const TextStyle base = TextStyles::bodySmall;
        TextStyle result;
        switch (modifier) {
        case 0:
            result = base.withSize(value);
            break;
        case 1:
            result = base.withWeight(int(value));
            break;
        case 2:
            result = base.withSpacing(value);
            break;
        default:
            result = base.withHeight(value);
            break;
        }
        QVERIFY(result == (TextStyle{size, weight, spacing, height}));
    }
};

KELD_TEST(TestTextStyles);
#include "tst_text_styles.moc"
