#pragma once

#include "theme/slider_styles.h"

#include <QSlider>

// A horizontal QSlider painted from a SliderStyle record (read at paint time) instead of the
// platform's look. A press anywhere on the track puts the thumb there and drags from there, as
// a drag of the thumb does: sliderMoved() reports each position the user gives, so one
// connection seeks on a click, a drag and the keys (which move it by a single or a page step
// and report the new value through sliderMoved() as well). setValue() from the program reports
// nothing through sliderMoved().
class StyledSlider final : public QSlider {
    Q_OBJECT
public:
    explicit StyledSlider(const SliderStyle& style, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    // The centre of the thumb at `value`, in the slider's coordinates.
    [[nodiscard]] QPointF thumbCentre(int value) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] int valueAt(double x) const;
    [[nodiscard]] double inset() const;

    const SliderStyle& m_style;
};
