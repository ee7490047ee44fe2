#pragma once

#include <QPixmap>
#include <QRect>
#include <QWidget>

class QVariantAnimation;

// What a modal surface tells its exit ghost: the rectangle that slides down (empty: the whole
// picture fades) and how long the exit plays. A surface without it plays no exit.
class ElegantExitShape {
public:
    virtual ~ElegantExitShape() = default;

    [[nodiscard]] virtual QRect exitSlide() const = 0;
    [[nodiscard]] virtual int exitDurationMs() const = 0;
};

// The picture of a closed sheet or dialog playing its exit while the route itself is already
// gone: the result, the focus and the stack change at once, and the ghost only paints. A
// sheet's own rectangle slides down as its backdrop fades; a dialog fades as a whole. Takes no
// input and deletes itself when done.
class ElegantExitGhost final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSheetExitMs = 200;
    static constexpr int kDialogExitMs = 150;

    // Pictures `surface` (a child of `host`) and stacks the ghost right under it; call before
    // the surface leaves. Does nothing for a host that is not on screen or a surface that is
    // not an ElegantExitShape.
    static void play(QWidget* host, QWidget* surface);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ElegantExitGhost(QWidget* host, QPixmap picture, QRect slide, int durationMs);

    QPixmap m_picture;
    QRect m_slide;
    double m_t = 0;
    QVariantAnimation* m_animation = nullptr;
};
