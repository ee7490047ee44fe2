#pragma once

#include "state/shell_mode.h"

#include <QWidget>

#include <functional>

class PaintedPressable;
class RightTooltip;

// One area icon of the left rail: a 32 by 32 button with the mode's icon, filled with the accent
// at 14 % while active and with the card colour while the pointer rests on an inactive one. A
// tap (click, or Enter / Space with the focus) calls `onTap`, also while active. The tooltip
// and the accessible name are the mode's label.
class RailIcon final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kBox = 32;
    static constexpr double kRadius = 6;
    static constexpr double kActiveFillOpacity = 0.14;

    RailIcon(ShellMode mode, std::function<void()> onTap, QWidget* parent = nullptr);

    [[nodiscard]] ShellMode mode() const { return m_mode; }
    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] bool isHovered() const;
    // The fill painted now (transparent when none).
    [[nodiscard]] QColor fill() const;
    // The colour the icon is tinted in now.
    [[nodiscard]] QColor tint() const;

    [[nodiscard]] PaintedPressable* button() const { return m_button; }
    [[nodiscard]] RightTooltip* tooltip() const { return m_tooltip; }

private:
    void paintButton(QPainter& painter) const;

    ShellMode m_mode;
    bool m_active = false;
    PaintedPressable* m_button;
    RightTooltip* m_tooltip;
};
