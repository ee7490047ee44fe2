#pragma once

#include <QObject>

// The shell's process-wide chrome flags: whether the middle column is folded away, whether the
// debug console is shown and how tall it is docked. Made on first use, kept for the whole run
// (they survive navigation and layout changes, not a restart); nothing persists them.
// UI thread only.
class ShellChromeState final : public QObject {
    Q_OBJECT
public:
    static constexpr double kDefaultConsoleHeight = 240.0;

    [[nodiscard]] static ShellChromeState& instance();

    [[nodiscard]] bool middleColumnCollapsed() const { return m_middleColumnCollapsed; }
    [[nodiscard]] bool consoleVisible() const { return m_consoleVisible; }
    [[nodiscard]] double consoleHeight() const { return m_consoleHeight; }

    // Each notifies only when the value changes.
    void setMiddleColumnCollapsed(bool collapsed);
    void setConsoleVisible(bool visible);
    void setConsoleHeight(double height);

    // Invert their flag.
    static void toggleMiddleColumn();
    static void toggleConsole();

Q_SIGNALS:
    void middleColumnCollapsedChanged(bool collapsed);
    void consoleVisibleChanged(bool visible);
    void consoleHeightChanged(double height);

private:
    ShellChromeState() = default;

    bool m_middleColumnCollapsed = false;
    bool m_consoleVisible = false;
    double m_consoleHeight = kDefaultConsoleHeight;
};
