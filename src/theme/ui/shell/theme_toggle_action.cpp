#include "theme/ui/shell/theme_toggle_action.h"

#include "state/theme_provider.h"

ThemeToggleAction::ThemeToggleAction(ThemeProvider* provider, QWidget* parent)
    : TopBarAssetButton(
          QString(), kIconSize, QString(),
          [this] {
              if (m_provider) {
                  m_provider->cycle();
              }
          },
          parent)
    , m_provider(provider)
{
    setObjectName(QStringLiteral("ThemeToggleAction"));
    setEnabled(provider != nullptr);
    if (provider) {
        connect(provider, &ThemeProvider::changed, this, &ThemeToggleAction::sync);
    }
    sync();
}

void ThemeToggleAction::sync()
{
    const ThemeMode mode = m_provider ? m_provider->themeMode() : ThemeMode::system;
    switch (mode) {
    case ThemeMode::light:
        setAsset(QStringLiteral("assets/icons/sun.svg"));
        setName(tr("Theme: Light"));
        break;
    case ThemeMode::dark:
        setAsset(QStringLiteral("assets/icons/moon.svg"));
        setName(tr("Theme: Dark"));
        break;
    case ThemeMode::system:
        setAsset(QStringLiteral("assets/icons/monitor.svg"));
        setName(tr("Theme: System"));
        break;
    }
}
