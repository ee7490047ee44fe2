#pragma once

#include "theme/ui/elegant/drag_velocity_tracker.h"

#include <QList>
#include <QWidget>

#include <functional>

class ElegantSheetFrame;
class ElegantSheetScrollLink;
class QVariantAnimation;

// The sheet of showElegantDraggableSheet: the full frame around the caller's content, sized as a
// fraction of the area it sits in (the window less the on-screen keyboard) between kMinSize and
// maxSize.
//
// Presses on the frame that no control takes drag it (down makes it smaller). On release a
// fling faster than 350 px/s moves to the next snap point in its direction, a slower release to
// the nearest one (the smaller on a tie); a target at kMinSize, or any size reaching
// kMinSize + 0.005 on the way, closes the route. A close while one is under way is ignored; a
// close the route refuses leaves the sheet open for a later one.
class ElegantDraggableSheet final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinSize = 0.35;
    static constexpr double kCloseSlack = 0.005;
    static constexpr double kFlingVelocity = 350;
    static constexpr int kSnapMs = 250;
    static constexpr double kMaxWidth = 560;

    using Builder = std::function<QWidget*(QWidget* context, ElegantSheetScrollLink* scroll)>;

    struct SnapTarget {
        double size = kMinSize;
        // The target is the minimum: the sheet closes instead of moving.
        bool close = false;

        [[nodiscard]] bool operator==(const SnapTarget&) const = default;
    };

    // `minSize` is the smallest size, where a drag closes the sheet (kMinSize unless a sheet
    // asks for another).
    ElegantDraggableSheet(const Builder& builder, double initialSize, double maxSize,
                          QWidget* parent = nullptr, double minSize = kMinSize);

    // minSize, initialSize when strictly between minSize and maxSize, then maxSize.
    [[nodiscard]] static QList<double> snapSizesFor(double initialSize, double maxSize,
                                                    double minSize = kMinSize);
    // Where a drag released at `size` with `velocity` (px/s, positive downwards) goes; the first
    // snap is the minimum.
    [[nodiscard]] static SnapTarget snapTarget(const QList<double>& snaps, double size,
                                               double velocity, double maxSize);

    [[nodiscard]] double size() const { return m_size; }
    [[nodiscard]] double maxSize() const { return m_maxSize; }
    [[nodiscard]] double minSize() const { return m_minSize; }
    [[nodiscard]] QList<double> snapSizes() const { return m_snaps; }
    [[nodiscard]] ElegantSheetFrame* frame() const { return m_frame; }
    // Laid out in an area of non-zero height: drags and size changes take effect.
    [[nodiscard]] bool isAttached() const;
    [[nodiscard]] bool isClosing() const { return m_closing; }
    [[nodiscard]] bool isAnimating() const;
    // The height available to the sheet, in pixels.
    [[nodiscard]] double availableHeight() const;

    // Sets the size (clamped to minSize..maxSize) and notifies, as a drag does.
    void setSize(double size);
    // Grows (or shrinks, negative) by `pixels` of height.
    void growBy(double pixels);
    // Animates to `size` over 250 ms (ease-out cubic).
    void animateTo(double size);

Q_SIGNALS:
    void sizeChanged(double size);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void notifySize();
    void dragEnd(double velocity);
    void requestClose();

    double m_initialSize;
    double m_minSize;
    double m_maxSize;
    double m_size;
    QList<double> m_snaps;
    ElegantSheetFrame* m_frame = nullptr;
    ElegantSheetScrollLink* m_scroll = nullptr;
    QVariantAnimation* m_animation = nullptr;
    DragVelocityTracker m_velocity;
    bool m_dragging = false;
    double m_lastY = 0;
    bool m_closing = false;
};
