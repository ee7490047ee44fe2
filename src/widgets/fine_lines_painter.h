#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>

class QPainter;

// Horizontal hairlines (0.8 wide) across the canvas, 8 apart from its top edge.
class FineLinesPainter final {
public:
    static constexpr double kPitch = 8;
    static constexpr double kStrokeWidth = 0.8;

    explicit FineLinesPainter(QColor color)
        : m_color(color)
    {
    }

    // The y of every line: 0, 8, 16 … while below the height.
    [[nodiscard]] static QList<double> lineOffsets(const QSizeF& canvas);
    void paint(QPainter& painter, const QSizeF& canvas) const;

    [[nodiscard]] const QColor& color() const { return m_color; }

private:
    QColor m_color;
};
