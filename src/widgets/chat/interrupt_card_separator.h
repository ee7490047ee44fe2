#pragma once

#include <QWidget>

// The hairline (0.5 high) between an approval card's text and its buttons, in the
// human-in-the-loop separator colour, read at paint time.
class InterruptCardSeparator final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kThickness = 0.5;

    explicit InterruptCardSeparator(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
