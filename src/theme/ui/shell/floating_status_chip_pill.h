#pragma once

#include <QWidget>

class DesktopContextStatusChip;

// The narrow layouts' screen-awareness pill, drawn from ChipStyles::floatingStatus read at paint
// time: the compact status chip on a fully rounded card
// with a light shadow (black at 8 %, 2 down, blur 8) and 12 by 6 padding. Hidden while capture
// is unavailable. Its size hint includes the room of the shadow (kShadowMargin on every side).
class FloatingStatusChipPill final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShadowMargin = 10;

    explicit FloatingStatusChipPill(QWidget* parent = nullptr);

    // Whether the frame shows the pill at all; it still hides itself while unavailable.
    void setPlaced(bool placed);
    [[nodiscard]] bool isPlaced() const { return m_placed; }
    [[nodiscard]] DesktopContextStatusChip* chip() const { return m_chip; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    DesktopContextStatusChip* m_chip;
    bool m_placed = false;
};
