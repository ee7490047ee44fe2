#pragma once

#include <QFrame>

#include <functional>

class QString;

// The tone of a task's priority: red for high and urgent, amber for medium and normal, green
// for low, the muted text colour for anything else.
[[nodiscard]] QColor taskPriorityTone(const QString& priority, const QWidget* context);

// The box every task card stands in: the card surface under a hairline (both tinted red while the
// task is overdue), corners of 16, drawn inside the contents rect, so the margins can hold a
// step's indent and the gap to the next row. A left press released inside the box, or Enter,
// Return or Space while it has the focus, runs the open action; a focus ring shows while the
// focus came from the keyboard. Colours are read at paint time.
class TaskCardSurface : public QFrame {
    Q_OBJECT
public:
    static constexpr double kRadius = 16;

protected:
    explicit TaskCardSurface(QWidget* parent = nullptr);

    void setOpenAction(std::function<void()> open) { m_open = std::move(open); }
    void setOverdue(bool overdue);

    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_open;
    bool m_overdue = false;
    bool m_keyboardFocus = false;
};
