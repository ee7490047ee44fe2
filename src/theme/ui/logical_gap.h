#pragma once

#include <QWidget>

// Empty space of a fixed logical width and height (either may be 0) at the zoom around it, for
// the gaps of layouts that must follow zoom changes. Takes no input and paints nothing.
class LogicalGap final : public QWidget {
    Q_OBJECT
public:
    explicit LogicalGap(double height, double width = 0, QWidget* parent = nullptr);

    [[nodiscard]] double logicalHeight() const { return m_height; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    double m_height;
    double m_width;
};
