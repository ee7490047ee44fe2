#include "../services/event_waits.h"
#include "support/test_registry.h"

#include "services/stores/preferences_store.h"
#include "state/theme_provider.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString modeKey()
{
    return QStringLiteral("theme_mode");
}
} // namespace

class TestThemeProvider final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
        PreferencesStore::instance().remove(modeKey());
    }

    void cycleStoresEachMode()
    {
        ThemeProvider theme;
        QSignalSpy changed(&theme, &ThemeProvider::changed);
        const QList<std::pair<ThemeMode, QString>> expected{
            {ThemeMode::light, "light"}, {ThemeMode::dark, "dark"}, {ThemeMode::system, "system"}};
        for (const auto& [mode, name] : expected) {
            theme.cycle();
            QCOMPARE(theme.themeMode(), mode);
            QCOMPARE(PreferencesStore::instance().getString(modeKey()), std::optional(name));
        }
        QCOMPARE(changed.count(), 3);
    }

    void anEqualModeDoesNothing()
    {
        ThemeProvider theme;
        QSignalSpy changed(&theme, &ThemeProvider::changed);
        theme.setThemeMode(ThemeMode::system);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(PreferencesStore::instance().getString(modeKey()), std::nullopt);
    }

    void storedModeLoads_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<ThemeMode>("loaded");
        QTest::newRow("dark") << "dark" << ThemeMode::dark;
        QTest::newRow("light") << "light" << ThemeMode::light;
        QTest::newRow("system, notified although unchanged") << "system" << ThemeMode::system;
        QTest::newRow("an unknown name reads as system") << "sepia" << ThemeMode::system;
    }

    void storedModeLoads()
    {
        QFETCH(QString, stored);
        QFETCH(ThemeMode, loaded);
        PreferencesStore::instance().setString(modeKey(), stored);
        ThemeProvider theme;
        QSignalSpy changed(&theme, &ThemeProvider::changed);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 1000);
        QCOMPARE(theme.themeMode(), loaded);
        EventWaits::runQueued();
        QCOMPARE(changed.count(), 1);
    }

    void nothingStoredNotifiesNothing()
    {
        ThemeProvider theme;
        QSignalSpy changed(&theme, &ThemeProvider::changed);
        // The load's turn has come and gone.
        EventWaits::runQueued();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(theme.themeMode(), ThemeMode::system);
    }

    void aChoiceBeforeTheLoadIsAnnouncedWins()
    {
        PreferencesStore::instance().setString(modeKey(), QStringLiteral("dark"));
        ThemeProvider theme;
        QSignalSpy changed(&theme, &ThemeProvider::changed);
        theme.setThemeMode(ThemeMode::light);
        EventWaits::runQueued();
        QCOMPARE(theme.themeMode(), ThemeMode::light);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(PreferencesStore::instance().getString(modeKey()),
                 std::optional(QStringLiteral("light")));
    }

private:
    QTemporaryDir m_dir;
};

KELD_TEST(TestThemeProvider);
#include "tst_theme_provider.moc"
