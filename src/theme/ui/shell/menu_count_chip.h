#pragma once

#include <QWidget>

// A menu entry's count, drawn from ChipStyles::count read at paint time: the decimal digits (12,
// weight 500, secondary text colour) in a box of radius 8 and padding 6 by 1, filled with the card
// colour and outlined 1 wide in the secondary text colour at 18 %. Follows the theme and the zoom;
// takes no input.
class MenuCountChip final : public QWidget {
    Q_OBJECT
public:
    explicit MenuCountChip(qint64 count, QWidget* parent = nullptr);

    [[nodiscard]] qint64 count() const { return m_count; }
    [[nodiscard]] QString text() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    qint64 m_count;
};
