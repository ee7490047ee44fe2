#include "state/theme_provider.h"

#include "services/preferences_store.h"

namespace {
constexpr auto kThemeModeKey = "theme_mode";
}

ThemeProvider::ThemeProvider(QObject* parent) : QObject(parent)
{
    const auto stored = PreferencesStore::instance().getString(QString::fromLatin1(kThemeModeKey));
    if (!stored) {
        return;
    }
    for (const auto mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark}) {
        if (*stored == nameOf(mode)) {
            m_mode = mode;
        }
    }
}

QString ThemeProvider::nameOf(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::light:
        return QStringLiteral("light");
    case ThemeMode::dark:
        return QStringLiteral("dark");
    case ThemeMode::system:
        break;
    }
    return QStringLiteral("system");
}

void ThemeProvider::setThemeMode(ThemeMode mode)
{
    if (mode == m_mode) {
        return;
    }
    m_mode = mode;
    Q_EMIT changed();
    PreferencesStore::instance().setString(QString::fromLatin1(kThemeModeKey), nameOf(mode));
}

void ThemeProvider::cycle()
{
    switch (m_mode) {
    case ThemeMode::system:
        setThemeMode(ThemeMode::light);
        break;
    case ThemeMode::light:
        setThemeMode(ThemeMode::dark);
        break;
    case ThemeMode::dark:
        setThemeMode(ThemeMode::system);
        break;
    }
}
