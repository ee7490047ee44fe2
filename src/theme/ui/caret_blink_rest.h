#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Carets stop blinking once the user has left the keyboard for a while, as desktop toolkits do:
// after `restMs` without a key, a click or a focus change the application's caret flash time
// goes to 0 (a steady caret, drawn), and the next such input gives the platform's flash time
// back. Every caret follows the flash time as it changes: Qt's own line and text editors, and
// the design system's fields. An idle window with a focused field then wakes nobody twice a
// second. Installed once on the application.
class CaretBlinkRest final : public QObject {
    Q_OBJECT
public:
    static constexpr int kRestMs = 10000;

    // The application's one instance, made and installed on the first call.
    static CaretBlinkRest* install(int restMs = kRestMs);
    // An instance of its own (watching the application's events only once installed as its
    // event filter), for a window that needs another rest.
    CaretBlinkRest(int restMs, QObject* parent);

    [[nodiscard]] bool resting() const { return m_resting; }
    // The flash time the platform gave, in milliseconds, as it is given back on input.
    [[nodiscard]] int flashTime() const { return m_flashTime; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wake();
    void check();

    int m_restMs;
    int m_flashTime;
    bool m_resting = false;
    QElapsedTimer m_lastInput;
    QTimer m_timer;
};
