#include "app/my_app.h"
#include "services/stores/preferences_store.h"
#include "state/root_state_holders.h"
#include "state/theme_provider.h"
#include "support/test_registry.h"
#include "theme/keld_theme.h"
#include "theme/system_color_scheme.h"
#include "theme/theme_animator.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
QPalette paletteWithWindow(const QColor& window)
{
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, window);
    return palette;
}

bool targetIsDark()
{
    const KeldTheme* target = ThemeAnimator::instance().target();
    return target && target->isDark();
}
} // namespace

class TestSystemColorScheme final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_palette = QGuiApplication::palette(); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        QGuiApplication::setPalette(paletteWithWindow(Qt::white));
        SystemColorScheme::instance().setPortalPreferenceForTesting(std::nullopt);
        QVERIFY(!SystemColorScheme::instance().isDark());
    }

    void cleanup()
    {
        SystemColorScheme::instance().setPortalPreferenceForTesting(std::nullopt);
        QGuiApplication::setPalette(m_palette);
    }

    void portalValuesMapToPreferences_data()
    {
        QTest::addColumn<uint>("value");
        QTest::addColumn<int>("expected"); // -1 none, 0 light, 1 dark
        QTest::newRow("no preference") << 0u << -1;
        QTest::newRow("prefer dark") << 1u << 1;
        QTest::newRow("prefer light") << 2u << 0;
        QTest::newRow("unknown value") << 7u << -1;
    }

    void portalValuesMapToPreferences()
    {
        QFETCH(uint, value);
        QFETCH(int, expected);
        const auto preference = SystemColorScheme::preferenceFromPortalValue(value);
        QCOMPARE(preference.has_value() ? int(*preference) : -1, expected);
    }

    void followsThePaletteWithoutAPortalPreference()
    {
        auto& scheme = SystemColorScheme::instance();
        QSignalSpy changed(&scheme, &SystemColorScheme::changed);
        QGuiApplication::setPalette(paletteWithWindow(QColor(0x20, 0x1d, 0x1a)));
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 1000);
        QVERIFY(scheme.isDark());

        // A palette change that keeps the brightness tells nobody.
        QGuiApplication::setPalette(paletteWithWindow(QColor(0x30, 0x2a, 0x25)));
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 1);

        QGuiApplication::setPalette(paletteWithWindow(QColor(0xf5, 0xf0, 0xe8)));
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 1000);
        QVERIFY(!scheme.isDark());
    }

    void aPortalPreferenceOutranksThePalette()
    {
        auto& scheme = SystemColorScheme::instance();
        QGuiApplication::setPalette(paletteWithWindow(QColor(0x20, 0x1d, 0x1a)));
        QTRY_VERIFY_WITH_TIMEOUT(scheme.isDark(), 1000);

        scheme.setPortalPreferenceForTesting(false);
        QVERIFY(!scheme.isDark());
        scheme.setPortalPreferenceForTesting(true);
        QVERIFY(scheme.isDark());
        // "No preference" hands the decision back to the (dark) palette.
        scheme.setPortalPreferenceForTesting(std::nullopt);
        QVERIFY(scheme.isDark());
    }

    void theRootFollowsTheDesktopOnlyInTheSystemMode()
    {
        auto& scheme = SystemColorScheme::instance();
        MyApp app({});
        QCOMPARE(app.holders().theme().themeMode(), ThemeMode::system);
        QVERIFY(!targetIsDark());

        scheme.setPortalPreferenceForTesting(true);
        QVERIFY(targetIsDark());
        scheme.setPortalPreferenceForTesting(false);
        QVERIFY(!targetIsDark());

        app.holders().theme().setThemeMode(ThemeMode::light);
        scheme.setPortalPreferenceForTesting(true);
        QVERIFY(!targetIsDark());

        app.holders().theme().setThemeMode(ThemeMode::system);
        QTRY_VERIFY_WITH_TIMEOUT(targetIsDark(), 1000);
    }

private:
    QPalette m_palette;
    std::unique_ptr<QTemporaryDir> m_dir;
};

KELD_TEST(TestSystemColorScheme);
#include "tst_system_color_scheme.moc"
