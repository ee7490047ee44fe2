#pragma once

#include <QObject>

// Whether the desktop shell's top bar is on screen (false at start). The shell's top bar is
// its only writer; the caption overlay reads it to leave out its own drag strip. Process-wide,
// UI thread only.
class ShellTopBarMounted final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static ShellTopBarMounted& instance();

    [[nodiscard]] bool value() const { return m_value; }
    // Notifies only on a change.
    void setValue(bool mounted);

Q_SIGNALS:
    void changed(bool mounted);

private:
    ShellTopBarMounted() = default;

    bool m_value = false;
};
