#pragma once

#include <QSlider>

// The relevance threshold control of the notification settings: a horizontal slider over whole
// scores (5 to 10 by default, one step each) drawn in the theme: a rounded track with the part
// up to the knob in the accent, a tick per step, and a round accent knob that shows its value in
// a small bubble above it while it is dragged. Keys: arrows, Page Up/Down, Home, End.
class RelevanceSlider final : public QSlider {
    Q_OBJECT
public:
    static constexpr int kMinimum = 5;
    static constexpr int kMaximum = 10;
    static constexpr double kHeight = 44;
    static constexpr double kKnob = 18;

    explicit RelevanceSlider(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] double knobCentreFor(int value) const;
    [[nodiscard]] int valueAt(double x) const;
};
