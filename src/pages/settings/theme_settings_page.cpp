#include "pages/settings/theme_settings_page.h"

#include "pages/settings/settings_action_row.h"
#include "pages/settings/settings_column.h"
#include "theme/ui/shell/app_scaffold.h"

#include <QBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr ThemeMode kModes[] = {ThemeMode::system, ThemeMode::light, ThemeMode::dark};

QString descriptionFor(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::system:
        return QStringLiteral("Follow your operating system setting.");
    case ThemeMode::light:
        return QStringLiteral("Warm cream surfaces with high contrast text.");
    case ThemeMode::dark:
        return QStringLiteral("Deep cocoa surfaces, easier on the eyes at night.");
    }
    return {};
}

} // namespace

AppIcon ThemeSettingsPage::iconFor(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::system:
        return AppIcons::settings;
    case ThemeMode::light:
        return AppIcons::lightbulb;
    case ThemeMode::dark:
        return AppIcons::stars;
    }
    return AppIcons::settings;
}

QString ThemeSettingsPage::titleFor(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::system:
        return QStringLiteral("System");
    case ThemeMode::light:
        return QStringLiteral("Light");
    case ThemeMode::dark:
        return QStringLiteral("Dark");
    }
    return {};
}

ThemeSettingsPage::ThemeSettingsPage(QPointer<ThemeProvider> theme, QWidget* parent)
    : QWidget(parent)
    , m_theme(std::move(theme))
{
    auto* column = new SettingsColumn(QMarginsF(16, 20, 16, 32), 8);
    m_scaffold = SettingsColumn::frame(this, QStringLiteral("Theme"), column);

    for (ThemeMode mode : kModes) {
        auto* row = new SettingsActionRow(iconFor(mode), titleFor(mode), descriptionFor(mode));
        row->setOnTap([this, mode] {
            if (m_theme) {
                m_theme->setThemeMode(mode);
            }
        });
        column->addRow(row);
        m_options.append(row);
    }
    column->rows()->addStretch(1);
    if (m_theme) {
        connect(m_theme, &ThemeProvider::changed, this, &ThemeSettingsPage::refresh);
    }
    refresh();
}

void ThemeSettingsPage::refresh()
{
    const ThemeMode current = m_theme ? m_theme->themeMode() : ThemeMode::system;
    for (int i = 0; i < m_options.size(); ++i) {
        const bool selected = kModes[i] == current;
        m_options[i]->setTrailing(selected ? SettingsActionRow::Trailing::check
                                           : SettingsActionRow::Trailing::none);
        m_options[i]->setAccessibleDescription(selected ? descriptionFor(kModes[i]) +
                                                              QStringLiteral(" Selected.")
                                                        : descriptionFor(kModes[i]));
    }
}
