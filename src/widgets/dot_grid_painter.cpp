#include "widgets/dot_grid_painter.h"

#include <QHash>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// More distinct phases than this and the pictures cost about what the ellipses do.
constexpr qsizetype kMaxPhases = 8;

struct Phase {
    double x = 0;
    double y = 0;
    bool operator==(const Phase&) const = default;
};

size_t qHash(const Phase& phase, size_t seed = 0)
{
    return qHashMulti(seed, phase.x, phase.y);
}

} // namespace

QList<QPointF> DotGridPainter::centres(const QSizeF& canvas)
{
    QList<QPointF> points;
    for (double y = kOrigin; y < canvas.height(); y += kPitch) {
        for (double x = kOrigin; x < canvas.width(); x += kPitch) {
            points.append({x, y});
        }
    }
    return points;
}

void DotGridPainter::paintEllipses(QPainter& painter, const QList<QPointF>& points) const
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    for (const QPointF& centre : points) {
        painter.drawEllipse(centre, kRadius, kRadius);
    }
    painter.restore();
}

void DotGridPainter::paintEachDot(QPainter& painter, const QSizeF& canvas) const
{
    paintEllipses(painter, centres(canvas));
}

void DotGridPainter::paint(QPainter& painter, const QSizeF& canvas) const
{
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != toDevice.m22() ||
        toDevice.m11() <= 0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        paintEachDot(painter, canvas);
        return;
    }
    const QList<QPointF> points = centres(canvas);
    if (points.isEmpty()) {
        return;
    }
    const double scale = toDevice.m11();
    const double radius = kRadius * scale;
    // A dot's picture: its centre lies `reach` whole pixels (plus its phase) in from the corner.
    const int reach = int(std::ceil(radius)) + 1;
    const int side = 2 * reach + 1;
    const QRectF clip =
        painter.hasClipping() ? toDevice.mapRect(painter.clipBoundingRect()) : QRectF();
    QHash<Phase, QImage> stamps;
    QList<QPointF> leftOver;

    painter.save();
    // Draw in device pixels: undo the scale and translation under the painter's own transform.
    const QTransform underWorld = painter.worldTransform().inverted() * toDevice;
    painter.setWorldTransform(underWorld.inverted());
    for (const QPointF& centre : points) {
        const QPointF at = toDevice.map(centre);
        const QPointF whole(std::floor(at.x()), std::floor(at.y()));
        const QRectF target(whole.x() - reach, whole.y() - reach, side, side);
        if (!clip.isNull() && !clip.intersects(target)) {
            continue;
        }
        const Phase phase{at.x() - whole.x(), at.y() - whole.y()};
        auto stamp = stamps.find(phase);
        if (stamp == stamps.end()) {
            if (stamps.size() == kMaxPhases) {
                leftOver.append(centre);
                continue;
            }
            QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            {
                QPainter dot(&image);
                dot.setRenderHints(painter.renderHints());
                dot.setPen(Qt::NoPen);
                dot.setBrush(m_color);
                // Under the same scale as the grid's own painter, so that the ellipse is cut into
                // the same segments and covers the same pixels.
                dot.scale(scale, scale);
                dot.drawEllipse(QPointF(reach + phase.x, reach + phase.y) / scale, kRadius,
                                kRadius);
            }
            stamp = stamps.insert(phase, image);
        }
        painter.drawImage(target.topLeft(), *stamp);
    }
    painter.restore();

    paintEllipses(painter, leftOver);
}
