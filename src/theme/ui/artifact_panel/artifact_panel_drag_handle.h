#pragma once

#include <QWidget>

#include <functional>

// The resize handle on the artifact panel's left edge: a thin strip with a horizontal resize
// cursor. A press starts a drag, every move reports the horizontal distance moved since the
// previous report (positive to the right), the release ends it. The hairline brightens while
// hovered or dragged.
class ArtifactPanelDragHandle final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 6;

    struct Callbacks {
        std::function<void(double distance)> onDrag;
        std::function<void()> onDragStart;
        std::function<void()> onDragEnd;
        std::function<void()> onClose;
    };

    explicit ArtifactPanelDragHandle(Callbacks callbacks, QWidget* parent = nullptr);

    void setDragging(bool dragging);
    [[nodiscard]] bool isDragging() const { return m_dragging; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Callbacks m_callbacks;
    double m_lastX = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_hovered = false;
};
