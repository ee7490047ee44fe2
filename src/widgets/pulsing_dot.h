#pragma once

#include "theme/app_theme.h"

#include <QRgb>
#include <QWidget>

#include <optional>

class QVariantAnimation;

// A dot whose opacity swings between a low and full, out and back, while it is shown (still, at
// full, while the desktop asks for less motion). Takes no input. By default the recorder's red
// dot: 10 across in 0xFFE53E3E, between 0.45 and 1, 900 ms each way.
class PulsingDot final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSize = 10;
    static constexpr int kHalfCycleMs = 900;

    struct Look {
        // Nothing: the theme's danger colour.
        std::optional<QRgb> colour;
        double size = kSize;
        // The colour's own opacity, which the swing scales.
        double alpha = 1.0;
        double low = 0.45;
        int halfCycleMs = kHalfCycleMs;
    };

    explicit PulsingDot(QWidget* parent = nullptr);
    explicit PulsingDot(Look look, QWidget* parent = nullptr);

    // low + (1 − low) × v for the animation's value v (0 to 1 and back).
    [[nodiscard]] double opacity() const;
    [[nodiscard]] bool isPulsing() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Look m_look;
    QVariantAnimation* m_pulse = nullptr;
    double m_value = 0;
};
