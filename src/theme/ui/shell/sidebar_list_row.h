#pragma once

#include <QWidget>

class QPainter;

// What the list rows of the conversations column share below their look: they take focus from
// Tab (the focus ring shows only for focus from Tab, Backtab or a shortcut), a left click, Enter or Space activates
// them, Up and Down ask for the neighbouring row, and the pointer's hover is tracked.
class SidebarListRow : public QWidget {
    Q_OBJECT
public:
    [[nodiscard]] bool isHovered() const { return m_hovered; }

Q_SIGNALS:
    void activated();
    // -1: the row above, +1: the row below.
    void stepRequested(int delta);

protected:
    explicit SidebarListRow(QWidget* parent = nullptr);

    // Default: repaint.
    virtual void hoverChanged(bool hovered);
    [[nodiscard]] bool showsFocusRing() const { return m_keyboardFocus && hasFocus(); }
    // A 2-pixel accent ring just inside `box`.
    void paintFocusRing(QPainter& painter, const QRectF& box, double radius) const;

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_hovered = false;
    bool m_keyboardFocus = false;
};
