#pragma once

class QMouseEvent;
class QWidget;

// What a window drag area (the top bars) does with the mouse: a left press followed by a move
// of the drag distance moves the window, a left double click toggles maximise and restore.
// Each answers true when it took the event (then accepted); other buttons are left to the
// caller.
class WindowDrag final {
public:
    static bool press(QWidget* area, QMouseEvent* event);
    static bool doubleClick(QWidget* area, QMouseEvent* event);

    WindowDrag() = delete;
};
