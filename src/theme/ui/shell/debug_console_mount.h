#pragma once

#include <QPointer>
#include <QWidget>

class DebugConsole;

// The debug console of frames outside the desktop shell (the onboarding and sign-in frames).
// Made a child of the frame's stack, it places itself there while the console flag is on: in a
// window at least 600 wide across the bottom at the shared console height (a drag of its handle
// writes that height), in a narrower one over the whole stack without a resize handle. Hidden
// while the flag is off.
class DebugConsoleMount final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDockedMinWindowWidth = 600.0;

    explicit DebugConsoleMount(QWidget* stack);

    [[nodiscard]] DebugConsole* console() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void place();

    QPointer<DebugConsole> m_console;
    bool m_docked = true;
};
