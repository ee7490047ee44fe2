#include "theme/ui/circular_progress_painter.h"

#include <QPainter>
#include <QPen>

#include <cmath>

CircularProgressPainter::CircularProgressPainter(double progress, QColor color, double strokeWidth)
    : m_progress(progress)
    , m_color(std::move(color))
    , m_strokeWidth(strokeWidth)
{
}

double CircularProgressPainter::arcStartDegrees() const
{
    return m_progress * kTravelTurns * 360.0;
}

bool CircularProgressPainter::shouldRepaint(const CircularProgressPainter& previous) const
{
    return previous.m_progress != m_progress || previous.m_color != m_color;
}

void CircularProgressPainter::paint(QPainter& painter, const QSizeF& size) const
{
    const double side = size.width() - m_strokeWidth;
    if (side <= 0) {
        return;
    }
    const QRectF square(size.width() / 2.0 - side / 2.0, size.height() / 2.0 - side / 2.0, side,
                        side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    QColor track = m_color;
    track.setAlphaF(kTrackOpacity);
    QPen pen(track, m_strokeWidth, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.drawEllipse(square);
    pen.setColor(m_color);
    painter.setPen(pen);
    // Qt angles run counter-clockwise from three o'clock in 1/16 degree.
    const double start = 90.0 - arcStartDegrees();
    painter.drawArc(square, int(std::lround(start * 16)),
                    int(std::lround(-arcSweepDegrees() * 16)));
    painter.restore();
}
