#include "widgets/donut_waveform_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

DonutWaveformPainter::DonutWaveformPainter(double phase, QColor color)
    : m_phase(phase)
    , m_color(std::move(color))
{
}

void DonutWaveformPainter::paint(QPainter& painter, const QRectF& area) const
{
    const double radius = qMin(area.width(), area.height()) * 0.42;
    if (radius <= 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(area.center());
    painter.setBrush(Qt::NoBrush);
    constexpr double kTau = 2 * std::numbers::pi;
    // Three rings of waves, each drifting at its own pace, give the band its depth.
    for (int ring = 0; ring < 3; ++ring) {
        QPainterPath path;
        const double turn = m_phase * kTau * (ring % 2 == 0 ? 1 : -1) + ring;
        const int waves = 6 + ring * 2;
        const double amplitude = radius * (0.035 + 0.02 * ring);
        for (int step = 0; step <= 240; ++step) {
            const double a = kTau * step / 240;
            const double r = radius + amplitude * std::sin(waves * a + turn);
            const QPointF point(r * std::cos(a), r * std::sin(a));
            step == 0 ? path.moveTo(point) : path.lineTo(point);
        }
        QColor stroke = m_color;
        stroke.setAlphaF(m_color.alphaF() * (1.0 - 0.25 * ring));
        painter.setPen(QPen(stroke, 1.4));
        painter.drawPath(path);
    }
    painter.restore();
}
