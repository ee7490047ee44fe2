#pragma once

#include <QWidget>

class QVariantAnimation;

// A red dot 10 across (0xFFE53E3E) whose opacity swings between 0.45 and 1, 900 ms each way,
// while it is shown. Takes no input.
class PulsingDot final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSize = 10;
    static constexpr int kHalfCycleMs = 900;

    explicit PulsingDot(QWidget* parent = nullptr);

    // 0.45 + 0.55 × v for the animation's value v (0 to 1 and back).
    [[nodiscard]] double opacity() const;
    [[nodiscard]] bool isPulsing() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* m_pulse = nullptr;
    double m_value = 0;
};
