#include "widgets/fine_lines_painter.h"

#include <QPainter>
#include <QPen>

QList<double> FineLinesPainter::lineOffsets(const QSizeF& canvas)
{
    QList<double> offsets;
    for (double y = 0; y < canvas.height(); y += kPitch) {
        offsets.append(y);
    }
    return offsets;
}

void FineLinesPainter::paint(QPainter& painter, const QSizeF& canvas) const
{
    painter.save();
    QPen pen(m_color, kStrokeWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    for (const double y : lineOffsets(canvas)) {
        painter.drawLine(QPointF(0, y), QPointF(canvas.width(), y));
    }
    painter.restore();
}
