#include "widgets/donut_waveform_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kRings = 12;
constexpr int kStarsPerRing = 80;
constexpr double kPi = std::numbers::pi;

// A four-pointed star (points up, down, left and right) of reach `size`, with a soft glow over
// it when the colour is more than half opaque.
void drawStar(QPainter& painter, const QPointF& centre, double size, const QColor& color)
{
    QPainterPath path;
    for (int k = 0; k < 8; ++k) {
        const double angle = k * kPi / 4;
        const double reach = k % 2 == 0 ? size : 0.4 * size;
        const QPointF point(centre.x() + std::cos(angle) * reach,
                            centre.y() + std::sin(angle) * reach);
        k == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    path.closeSubpath();
    painter.fillPath(path, color);
    if (color.alphaF() > 0.5) {
        // A circle of radius 1.2 × size at 30 % of the colour's alpha, blurred (sigma 2): drawn
        // as a radial fall-off over the blur's reach.
        const double radius = 1.2 * size;
        const double reach = radius + 2 * 2.0;
        QColor glow = color;
        glow.setAlphaF(color.alphaF() * 0.3);
        QColor edge = glow;
        edge.setAlphaF(0);
        QRadialGradient gradient(centre, reach);
        gradient.setColorAt(0, glow);
        gradient.setColorAt(radius / reach, QColor::fromRgbF(glow.redF(), glow.greenF(),
                                                             glow.blueF(), glow.alphaF() * 0.5));
        gradient.setColorAt(1, edge);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(centre, reach, reach);
    }
}

} // namespace

DonutWaveformPainter::DonutWaveformPainter(double phase, QColor color)
    : m_phase(phase)
    , m_color(std::move(color))
{
}

void DonutWaveformPainter::paint(QPainter& painter, const QRectF& area) const
{
    const double outer = std::min(area.width(), area.height()) / 2.5;
    if (outer <= 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = area.center();
    for (int i = 0; i < kRings; ++i) {
        const double t = double(i) / (kRings - 1);
        // Faint at the inner and outer edges, strongest in the middle.
        const double intensity = std::sin(t * kPi) * 0.8 + 0.2;
        const double opacity = std::clamp(intensity * 0.8, 0.3, 0.8);
        const double ringRadius = 0.4 * outer + 0.6 * outer * t;
        const double starSize = (intensity * 0.5 + 1) * 2;
        // Neighbouring rings turn the opposite way, each (0.3 + 0.2 t) turns per cycle.
        const double direction = i % 2 == 0 ? 1 : -1;
        const double turn = m_phase * 2 * kPi * (t * 0.2 + 0.3) * direction;
        QColor color = m_color;
        color.setAlphaF(opacity);
        for (int j = 0; j < kStarsPerRing; ++j) {
            const double angle = double(j) / kStarsPerRing * 2 * kPi + turn;
            drawStar(painter,
                     QPointF(centre.x() + std::cos(angle) * ringRadius,
                             centre.y() + std::sin(angle) * ringRadius),
                     starSize, color);
        }
    }
    painter.restore();
}
