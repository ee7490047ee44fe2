#pragma once

#include "state/theme_provider.h"
#include "theme/app_icons.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class AppScaffold;
class SettingsActionRow;

// "Theme": the three theme modes (system, light, dark) as rows; the current one carries the
// check mark. A tap sets the mode on the app-wide ThemeProvider (an equal mode changes nothing),
// and the page follows every change of the provider, wherever it was made.
class ThemeSettingsPage final : public QWidget {
    Q_OBJECT
public:
    explicit ThemeSettingsPage(QPointer<ThemeProvider> theme, QWidget* parent = nullptr);

    [[nodiscard]] AppScaffold* scaffold() const { return m_scaffold; }
    // System, light, dark.
    [[nodiscard]] const QList<SettingsActionRow*>& options() const { return m_options; }

    // The icon of each mode, shared with the other settings rows that show the mode.
    [[nodiscard]] static AppIcon iconFor(ThemeMode mode);
    // "System", "Light", "Dark".
    [[nodiscard]] static QString titleFor(ThemeMode mode);

private:
    void refresh();

    QPointer<ThemeProvider> m_theme;
    AppScaffold* m_scaffold = nullptr;
    QList<SettingsActionRow*> m_options;
};
