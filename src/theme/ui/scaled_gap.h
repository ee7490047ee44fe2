#pragma once

#include <QWidget>

// Empty space of a logical width and height for a layout, following the zoom around it. A zero
// side takes no room; a non-zero one never scales to 0.
class ScaledGap final : public QWidget {
    Q_OBJECT
public:
    // A vertical gap (`height` tall, no width of its own) by default.
    explicit ScaledGap(double height, double width = 0, QWidget* parent = nullptr);

    [[nodiscard]] double logicalHeight() const { return m_height; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();

    double m_height;
    double m_width;
};
