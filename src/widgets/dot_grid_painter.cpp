#include "widgets/dot_grid_painter.h"

#include <QPainter>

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

void DotGridPainter::paint(QPainter& painter, const QSizeF& canvas) const
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    for (const QPointF& centre : centres(canvas)) {
        painter.drawEllipse(centre, kRadius, kRadius);
    }
    painter.restore();
}
