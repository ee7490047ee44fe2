#pragma once

#include <QWidget>

#include <functional>

class QVariantAnimation;

// The 8-pixel strip between the main pane and the artifact panel. While the pointer is over it,
// or while the caller says a drag is under way, a 1-pixel line and a 4 by 48 grip fade in over
// 150 ms; otherwise only the background strip shows. A press starts a drag, every move reports
// the horizontal distance since the previous report (positive to the right), the release ends
// it; a double click asks to close the panel.
class ArtifactPanelDragHandle final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 8;

    struct Callbacks {
        std::function<void(double distance)> onDrag;
        std::function<void()> onDragStart;
        std::function<void()> onDragEnd;
        std::function<void()> onClose;
    };
    // Decides whether a double click may close the panel: it runs `close` when it may (now or
    // later). The app installs one that asks first about unsaved changes; without one the
    // double click closes at once.
    using CloseGuard = std::function<void(QWidget* context, std::function<void()> close)>;
    static void setCloseGuard(CloseGuard guard);

    explicit ArtifactPanelDragHandle(Callbacks callbacks, QWidget* parent = nullptr);

    void setDragging(bool dragging);
    [[nodiscard]] bool isDragging() const { return m_dragging; }
    [[nodiscard]] bool isHovered() const { return m_hovered; }
    // Hovered or dragging.
    [[nodiscard]] bool isActive() const { return m_dragging || m_hovered; }
    // The line's and the grip's opacity, 0 to 1.
    [[nodiscard]] double activeOpacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void followActive();

    Callbacks m_callbacks;
    QVariantAnimation* m_fade;
    double m_opacity = 0;
    double m_lastX = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_hovered = false;
    bool m_wasActive = false;
};
