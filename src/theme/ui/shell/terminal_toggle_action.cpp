#include "theme/ui/shell/terminal_toggle_action.h"

#include "state/shell_chrome_state.h"
#include "theme/app_theme.h"

TerminalToggleAction::TerminalToggleAction(QWidget* parent)
    : TopBarAssetButton(
          QStringLiteral("assets/icons/terminal.svg"), kIconSize, QString(),
          [] { ShellChromeState::toggleConsole(); }, parent)
{
    setObjectName(QStringLiteral("TerminalToggleAction"));
    setIconColor([](const QWidget* context) {
        return ShellChromeState::instance().consoleVisible() ? AppTheme::color(kActiveColor)
                                                             : AppTheme::txtSecondary(context);
    });
    connect(&ShellChromeState::instance(), &ShellChromeState::consoleVisibleChanged, this,
            &TerminalToggleAction::sync);
    sync();
}

void TerminalToggleAction::sync()
{
    setName(ShellChromeState::instance().consoleVisible() ? tr("Hide console")
                                                          : tr("Show console"));
    update();
}
