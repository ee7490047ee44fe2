#pragma once

#include "theme/box_decoration.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>

class QPainter;

// The behaviour every button of the design system shares, below its own look:
// - keyboard: it takes focus from Tab only, never from a click; Enter or Return clicks it as
//   Space does; a focus ring shows only while it has focus from the keyboard;
// - pointer: hover is tracked while enabled; the cursor is the pointing hand while enabled;
// - the pressed callback runs on every completed tap (clicked()); it is copied first, as it may
//   delete the button;
// - the look is refreshed after every change of hover, press, focus or enabled state, and the
//   metrics are applied again when the zoom factor or the font around the button changes.
class DesignButton : public QAbstractButton {
    Q_OBJECT
public:
    [[nodiscard]] bool isHovered() const { return m_hovered; }

protected:
    explicit DesignButton(QWidget* parent = nullptr);

    void setPressedCallback(std::function<void()> callback);
    // The callback runs only while `context` lives: one that uses the page or part owning its
    // state needs no guard of its own.
    void setPressedCallback(const QObject* context, std::function<void()> callback);
    [[nodiscard]] bool hasPressedCallback() const { return bool(m_callback); }
    // Whether a completed tap runs the callback now (e.g. not while loading). Default: yes.
    [[nodiscard]] virtual bool acceptsTap() const { return true; }
    // The cursor while disabled. Default: the arrow.
    void setDisabledCursor(Qt::CursorShape shape);

    // Default: repaint.
    virtual void refreshLook();
    // Default: nothing.
    virtual void applyMetrics();

    [[nodiscard]] bool showsFocusRing() const { return m_keyboardFocus && hasFocus(); }
    // The focus ring 2 px wide (at the zoom around the button) inside `box`: white over a
    // filled button (inset 1.5 × its width), else the accent (inset half its width).
    void paintFocusRing(QPainter& painter, const QRectF& box, const CornerRadii& radii,
                        bool onFill) const;

    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateCursor();

    std::function<void()> m_callback;
    QPointer<const QObject> m_context;
    bool m_hasContext = false;
    Qt::CursorShape m_disabledCursor = Qt::ArrowCursor;
    bool m_hovered = false;
    bool m_keyboardFocus = false;
};
