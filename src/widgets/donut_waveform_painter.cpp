#include "widgets/donut_waveform_painter.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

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

// Each ring draws one star over and over, so a ring's star is drawn once into small images and
// stamped at each of its places: far cheaper on every frame than filling 960 paths and glows.
// A star lands on whole device pixels, so an image is kept for every quarter-pixel offset of its
// centre (4 x 4), which keeps the points crisp and the motion as smooth as drawn directly.
constexpr int kStarSteps = 4;

struct RingStars {
    // Half the images' side, in device pixels.
    int half = 0;
    std::array<QImage, kStarSteps * kStarSteps> images;
};

struct StarSet {
    QRgb color = 0;
    double opacity = 0;
    qreal pixelRatio = 0;
    std::array<RingStars, kRings> rings;
};

// The star of every ring with each part at `opacity`, as if drawn directly at that opacity.
const StarSet& starsFor(const QColor& color, double opacity, qreal pixelRatio)
{
    // The few kinds lately drawn (a conversation's states each have their opacity), the latest
    // last; the one least lately drawn goes.
    static std::vector<std::unique_ptr<StarSet>> kept;
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if ((*it)->color == color.rgba() && (*it)->opacity == opacity &&
            (*it)->pixelRatio == pixelRatio) {
            std::rotate(it, it + 1, kept.end());
            return *kept.back();
        }
    }
    auto set = std::make_unique<StarSet>();
    set->color = color.rgba();
    set->opacity = opacity;
    set->pixelRatio = pixelRatio;
    for (int i = 0; i < kRings; ++i) {
        const double t = double(i) / (kRings - 1);
        const double intensity = std::sin(t * kPi) * 0.8 + 0.2;
        const double size = (intensity * 0.5 + 1) * 2;
        QColor ring = color;
        ring.setAlphaF(std::clamp(intensity * 0.8, 0.3, 0.8));
        const double reach = ring.alphaF() > 0.5 ? 1.2 * size + 2 * 2.0 : size;
        RingStars& stars = set->rings[i];
        stars.half = int(std::ceil(reach * pixelRatio)) + 1;
        const int side = 2 * stars.half + 1;
        for (int step = 0; step < kStarSteps * kStarSteps; ++step) {
            QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(pixelRatio);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setOpacity(opacity);
            const QPointF centre(stars.half + double(step % kStarSteps) / kStarSteps,
                                 stars.half + double(step / kStarSteps) / kStarSteps);
            drawStar(p, centre / pixelRatio, size, ring);
            p.end();
            stars.images[step] = std::move(image);
        }
    }
    if (kept.size() >= 4) {
        kept.erase(kept.begin());
    }
    kept.push_back(std::move(set));
    return *kept.back();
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
    const qreal pixelRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const StarSet& stars = starsFor(m_color, painter.opacity(), pixelRatio);
    const QTransform toDevice = painter.deviceTransform();
    const QTransform fromDevice = toDevice.inverted();
    painter.save();
    painter.setOpacity(1.0);
    const QPointF centre = area.center();
    for (int i = 0; i < kRings; ++i) {
        const double t = double(i) / (kRings - 1);
        // Faint at the inner and outer edges, strongest in the middle (the stars' size and
        // opacity follow it, see starsFor()).
        const double ringRadius = 0.4 * outer + 0.6 * outer * t;
        // Neighbouring rings turn the opposite way, each (0.3 + 0.2 t) turns per cycle.
        const double direction = i % 2 == 0 ? 1 : -1;
        const double turn = m_phase * 2 * kPi * (t * 0.2 + 0.3) * direction;
        const RingStars& ring = stars.rings[i];
        for (int j = 0; j < kStarsPerRing; ++j) {
            const double angle = double(j) / kStarsPerRing * 2 * kPi + turn;
            const QPointF at = toDevice.map(QPointF(centre.x() + std::cos(angle) * ringRadius,
                                                    centre.y() + std::sin(angle) * ringRadius));
            // The whole device pixel and the quarter-pixel offset of the star's centre.
            const long qx = std::lround(at.x() * kStarSteps);
            const long qy = std::lround(at.y() * kStarSteps);
            const long px = qx >= 0 ? qx / kStarSteps : (qx - kStarSteps + 1) / kStarSteps;
            const long py = qy >= 0 ? qy / kStarSteps : (qy - kStarSteps + 1) / kStarSteps;
            const int step = int((qy - py * kStarSteps) * kStarSteps + (qx - px * kStarSteps));
            painter.drawImage(
                fromDevice.map(QPointF(double(px - ring.half), double(py - ring.half))),
                ring.images[step]);
        }
    }
    painter.restore();
}
