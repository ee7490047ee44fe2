#pragma once

#include <QWidget>

class QVariantAnimation;

// A downward chevron that turns half a turn (to point up) when set open, over 160 ms, in the
// secondary text colour. Takes no input.
class RotatingChevron final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTurnMs = 160;

    explicit RotatingChevron(double size = 16, QWidget* parent = nullptr);

    void setOpen(bool open);
    [[nodiscard]] bool isOpen() const { return m_open; }
    // 0 closed, 180 open; between while turning.
    [[nodiscard]] double angle() const { return m_angle; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_size;
    double m_angle = 0;
    bool m_open = false;
    QVariantAnimation* m_turn = nullptr;
};
