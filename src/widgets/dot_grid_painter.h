#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>

class QPainter;

// Filled dots of radius 1.2 on a 40-pixel grid that starts at (20, 20), over a canvas.
class DotGridPainter final {
public:
    static constexpr double kRadius = 1.2;
    static constexpr double kOrigin = 20;
    static constexpr double kPitch = 40;

    explicit DotGridPainter(QColor color)
        : m_color(color)
    {
    }

    // Every centre whose x is below the width and whose y is below the height, row by row.
    [[nodiscard]] static QList<QPointF> centres(const QSizeF& canvas);
    // Draws each dot from a small picture of one dot where the painter maps straight onto
    // device pixels (translated or evenly scaled), since every dot on such a grid looks the same
    // but for its sub-pixel phase; otherwise, and for dots whose phase repeats too little to pay,
    // as paintEachDot() does.
    void paint(QPainter& painter, const QSizeF& canvas) const;
    // Every dot rasterised as an ellipse of its own.
    void paintEachDot(QPainter& painter, const QSizeF& canvas) const;

    [[nodiscard]] const QColor& color() const { return m_color; }

private:
    void paintEllipses(QPainter& painter, const QList<QPointF>& points) const;

    QColor m_color;
};
