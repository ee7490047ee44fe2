#include "state/shell_chrome_state.h"

ShellChromeState& ShellChromeState::instance()
{
    static auto* state = new ShellChromeState;
    return *state;
}

void ShellChromeState::setMiddleColumnCollapsed(bool collapsed)
{
    if (m_middleColumnCollapsed == collapsed) {
        return;
    }
    m_middleColumnCollapsed = collapsed;
    Q_EMIT middleColumnCollapsedChanged(collapsed);
}

void ShellChromeState::setConsoleVisible(bool visible)
{
    if (m_consoleVisible == visible) {
        return;
    }
    m_consoleVisible = visible;
    Q_EMIT consoleVisibleChanged(visible);
}

void ShellChromeState::setConsoleHeight(double height)
{
    if (m_consoleHeight == height) {
        return;
    }
    m_consoleHeight = height;
    Q_EMIT consoleHeightChanged(height);
}

void ShellChromeState::toggleMiddleColumn()
{
    auto& state = instance();
    state.setMiddleColumnCollapsed(!state.m_middleColumnCollapsed);
}

void ShellChromeState::toggleConsole()
{
    auto& state = instance();
    state.setConsoleVisible(!state.m_consoleVisible);
}
