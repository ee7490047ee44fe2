#pragma once

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QVBoxLayout;
class QVariantAnimation;

// A message with a row of actions under it that shows only while the pointer is over the
// message (or the keyboard focus is inside it). The row fades in and out over 120 ms, takes no
// clicks while hidden and keeps its space, so the transcript never moves when the pointer passes.
// Both pieces are laid out in one shrink-wrapped column aligned by `alignment`.
class MessageHoverActions final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 120;

    // Takes ownership of both; `actions` may be null.
    MessageHoverActions(QWidget* child, QWidget* actions, Qt::Alignment alignment,
                        QWidget* parent = nullptr);
    // Stops following the application's focus before the children go: a focused action that is
    // destroyed with the row moves the focus while this object is already half gone.
    ~MessageHoverActions() override;

    // Replaces (and deletes) the current row; null removes it.
    void setActions(QWidget* actions);
    [[nodiscard]] QWidget* child() const { return m_child; }
    [[nodiscard]] QWidget* actions() const { return m_actions; }
    [[nodiscard]] bool isHovering() const { return m_hovering; }
    // 0 hidden … 1 shown.
    [[nodiscard]] double actionsOpacity() const;

    // For pictures and tests: the hover as the pointer would set it.
    void setHoveringForTest(bool hovering) { setHovering(hovering); }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);
    void syncShown(bool animate);
    void onFocusChanged(QWidget* now);

    QVBoxLayout* m_column = nullptr;
    QWidget* m_child = nullptr;
    QPointer<QWidget> m_actions;
    QPointer<QGraphicsOpacityEffect> m_effect;
    QVariantAnimation* m_fade = nullptr;
    Qt::Alignment m_alignment;
    bool m_hovering = false;
    bool m_focusInside = false;
    QMetaObject::Connection m_focusConnection;
};
