#pragma once

#include <QWidget>

class QPainter;

// The pressable area under the design system's small controls (switch, radio row, dropdown
// pill): a hover and press wash and a keyboard focus ring that subclasses paint with
// paintPressable(), and tapped() on a completed click or on Space / Enter while focused.
//
// A disabled widget (setEnabled(false)) and a non-tappable one (setTappable(false)) neither
// react to the pointer nor take the focus; only the subclass decides whether either looks
// different.
class ElegantPressable : public QWidget {
    Q_OBJECT
public:
    explicit ElegantPressable(QWidget* parent = nullptr);

    void setTappable(bool tappable);
    [[nodiscard]] bool isTappable() const { return m_tappable; }
    [[nodiscard]] bool isHovered() const { return m_hovered && reacts(); }
    [[nodiscard]] bool isPressed() const { return m_pressed && reacts(); }
    // True while the focus came from the keyboard (the ring shows).
    [[nodiscard]] bool showsFocusRing() const { return m_focusVisible && hasFocus() && reacts(); }

Q_SIGNALS:
    void tapped();

protected:
    [[nodiscard]] bool reacts() const { return m_tappable && isEnabled(); }
    // The wash (hover 0.04, pressed 0.08 of subtleOverlay) and the focus ring in `rect`.
    void paintPressable(QPainter& painter, const QRectF& rect, double radius) const;

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updatePolicy();

    bool m_tappable = true;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_focusVisible = false;
};
