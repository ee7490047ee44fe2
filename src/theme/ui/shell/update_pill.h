#pragma once

#include <QWidget>

class PaintedPressable;
class RightTooltip;

// The left rail's notice of an available update: hidden without one; else a 40 by 40 accent
// button with the version icon and a dot (red for a required update, accent otherwise), the
// tooltip "Update available: v<version>". A tap starts the download; without an installer for
// this platform that starts nothing.
class UpdatePill final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kBox = 40;
    static constexpr double kRadius = 6;
    static constexpr double kFillOpacity = 0.14;
    static constexpr double kHoverFillOpacity = 0.2;

    explicit UpdatePill(QWidget* parent = nullptr);

    [[nodiscard]] PaintedPressable* button() const { return m_button; }
    [[nodiscard]] RightTooltip* tooltip() const { return m_tooltip; }
    // The colour of the dot now.
    [[nodiscard]] QColor dotColor() const;
    [[nodiscard]] QColor fill() const;

private:
    void refresh();
    void paintButton(QPainter& painter) const;

    PaintedPressable* m_button;
    RightTooltip* m_tooltip;
};
