#include "theme/ui/row_bands.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

int RowBands::piecesPerRow(const QPainter& painter, const QRect& deviceArea)
{
    const QPaintEngine* engine = painter.paintEngine();
    QRegion clip = engine ? engine->systemClip() : QRegion();
    if (painter.hasClipping()) {
        const QRegion own = painter.deviceTransform().map(painter.clipRegion());
        clip = clip.isEmpty() ? own : clip & own;
    }
    if (clip.rectCount() <= 1) {
        return 1;
    }
    // A region's rectangles come in bands of rows, those of a band side by side.
    int most = 1;
    int inBand = 0;
    int bandTop = std::numeric_limits<int>::min();
    for (const QRect& piece : clip) {
        if (piece.top() != bandTop) {
            bandTop = piece.top();
            inBand = 0;
        }
        if (piece.intersects(deviceArea)) {
            most = std::max(most, ++inBand);
        }
    }
    return most;
}

void RowBands::paint(QPainter& painter, const QRectF& area, double ratio,
                     const std::function<void()>& paint, int bandRows)
{
    ratio = std::max(1.0, ratio);
    const QRect deviceArea = painter.deviceTransform().mapRect(area).toAlignedRect();
    const int rows = std::max(1, std::max(1, bandRows) / piecesPerRow(painter, deviceArea));
    const double band = rows / ratio;
    if (area.height() <= band) {
        paint();
        return;
    }
    // Antialiased edges may reach a pixel past the area's sides.
    const double left = area.left() - 2;
    const double width = area.width() + 4;
    // Bands wholly outside what can be painted (the paint region, the painter's own clip) are
    // left out: a repaint of a small part of a tall shape paints the bands over that part only.
    QRect paintable = deviceArea.adjusted(-1, -1, 1, 1);
    if (const QPaintEngine* engine = painter.paintEngine();
        engine && !engine->systemClip().isEmpty()) {
        paintable &= engine->systemClip().boundingRect();
    }
    if (painter.hasClipping()) {
        paintable &= painter.deviceTransform().mapRect(painter.clipBoundingRect()).toAlignedRect();
    }
    const QRectF reach = painter.deviceTransform().inverted().mapRect(QRectF(paintable));
    for (double top = std::floor(area.top() * ratio) / ratio; top < area.bottom(); top += band) {
        if (top + band <= reach.top() || top >= reach.bottom()) {
            continue;
        }
        painter.save();
        painter.setClipRect(QRectF(left, top, width, band), Qt::IntersectClip);
        paint();
        painter.restore();
    }
}
