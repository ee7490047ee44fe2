#pragma once

#include "theme/control_styles.h"

#include <QWidget>

class PaintedPressable;
class RightTooltip;

// The left rail's notice of an available update: hidden without one; else a 40 by 40 accent
// button drawn from ChipStyles::updateNotice (updateNoticeHover while hovered), read at paint time,
// with the version icon and a dot (red for a required update, accent otherwise), the
// tooltip "Update available: v<version>". A tap starts the download; without an installer for
// this platform that starts nothing.
class UpdatePill final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kIcon = 20;
    static constexpr double kBox =
        kIcon + ChipStyles::updateNotice.padding.left() + ChipStyles::updateNotice.padding.right();
    static constexpr double kRadius = ChipStyles::updateNotice.radius;
    static constexpr double kFillOpacity = ChipStyles::updateNotice.fillOpacity;
    static constexpr double kHoverFillOpacity = ChipStyles::updateNoticeHover.fillOpacity;

    explicit UpdatePill(QWidget* parent = nullptr);

    [[nodiscard]] PaintedPressable* button() const { return m_button; }
    [[nodiscard]] RightTooltip* tooltip() const { return m_tooltip; }
    // The colour of the dot now.
    [[nodiscard]] QColor dotColor() const;
    [[nodiscard]] QColor fill() const;
    // The record shown now.
    [[nodiscard]] const ChipStyle& style() const;

private:
    void refresh();
    void paintButton(QPainter& painter) const;

    PaintedPressable* m_button;
    RightTooltip* m_tooltip;
};
