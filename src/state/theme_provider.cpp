#include "state/theme_provider.h"

#include "services/stores/preferences_store.h"

#include <QTimer>

namespace {
QString themeModeKey()
{
    return QStringLiteral("theme_mode");
}
} // namespace

ThemeProvider::ThemeProvider(QObject* parent)
    : QObject(parent)
{
    const auto stored = PreferencesStore::instance().getString(themeModeKey());
    if (!stored) {
        return;
    }
    m_mode = modeNamed(*stored);
    m_announceLoad = true;
    QTimer::singleShot(0, this, [this] {
        if (m_announceLoad) {
            m_announceLoad = false;
            Q_EMIT changed();
        }
    });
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

ThemeMode ThemeProvider::modeNamed(const QString& name)
{
    for (const auto mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark}) {
        if (name == nameOf(mode)) {
            return mode;
        }
    }
    return ThemeMode::system;
}

void ThemeProvider::setThemeMode(ThemeMode mode)
{
    // The user's choice wins over a stored mode not yet announced.
    m_announceLoad = false;
    if (mode == m_mode) {
        return;
    }
    m_mode = mode;
    Q_EMIT changed();
    PreferencesStore::instance().setString(themeModeKey(), nameOf(mode));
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
