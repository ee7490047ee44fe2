#pragma once

#include "theme/control_styles.h"

#include <QColor>
#include <QRect>
#include <QWidget>

class QVariantAnimation;

// The whole-window surface under a centred card: a barrier in `barrier` that fades in over
// 150 ms while the card settles 8 px upwards. A press outside the card asks the route around the
// surface to dismiss (the route decides whether it may); a press anywhere stays here, never
// reaching the window behind. Subclasses lay the card out in place() and say where it is in
// cardRect(). With less motion asked for, the surface is there at once.
class BarrierSurface : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEnterMs = 150;
    static constexpr double kRise = 8;

    // The card's rectangle in the surface.
    [[nodiscard]] virtual QRect cardRect() const = 0;
    // Shown, and the entrance has finished.
    [[nodiscard]] bool isSettled() const;

protected:
    BarrierSurface(QRgb barrier, QWidget* parent);
    // The barrier in a theme role, read at paint time.
    BarrierSurface(ColorRole barrier, QWidget* parent);

    // From 0 to 1 over the entrance (eased out).
    [[nodiscard]] double enterProgress() const { return m_enter; }
    // How long the entrance runs (kEnterMs unless set before the surface is first shown).
    void setEnterMs(int ms) { m_enterMs = ms; }
    // A `width` × `height` box centred in the surface, lowered by what is left of the rise.
    [[nodiscard]] QRect centredBox(int width, int height) const;
    // Lays the card out again: on resizes, zoom changes and every frame of the entrance.
    virtual void place() = 0;

    // Paints the barrier; subclasses that paint the card call it first.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRgb m_barrier = 0;
    ColorRole m_barrierRole = nullptr;
    QVariantAnimation* m_enterAnimation = nullptr;
    double m_enter = 0;
    int m_enterMs = kEnterMs;
    bool m_started = false;
};
