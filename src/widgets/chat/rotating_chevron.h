#pragma once

#include "theme/app_icons.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QVariantAnimation;

// A chevron glyph that turns by `openAngle` degrees when set open. By default a downward chevron
// that turns half a turn (to point up) over 160 ms in the secondary text colour. Takes no input;
// its accessible name is whatever its toggle sets.
class RotatingChevron final : public QWidget {
    Q_OBJECT
public:
    using ColorSource = std::function<QColor(const QWidget*)>;
    static constexpr int kTurnMs = 160;

    struct Style {
        AppIcon icon = AppIcons::chevronDown;
        double openAngle = 180;
        int turnMs = kTurnMs;
        // Asked at paint time; the secondary text colour when empty.
        ColorSource color = {};
    };

    explicit RotatingChevron(double size = 16, QWidget* parent = nullptr);
    RotatingChevron(double size, Style style, QWidget* parent = nullptr);

    // Turns over the style's time, or jumps there when not `animated`.
    void setOpen(bool open, bool animated = true);
    [[nodiscard]] bool isOpen() const { return m_open; }
    // 0 closed, the open angle open; between while turning.
    [[nodiscard]] double angle() const { return m_angle; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_size;
    Style m_style;
    double m_angle = 0;
    bool m_open = false;
    QVariantAnimation* m_turn = nullptr;
};
