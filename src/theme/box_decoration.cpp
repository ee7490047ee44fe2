#include "theme/box_decoration.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
// A shadow as a stack of widening translucent outlines: close to a Gaussian blur of the given
// radius, and cheap enough to repaint on every frame of a theme animation.
void paintShadow(QPainter& painter, const QRectF& rect, const CornerRadii& radius,
                 const BoxShadow& s)
{
    if (s.color.alpha() == 0) {
        return;
    }
    const QRectF base =
        rect.translated(s.offset).adjusted(-s.spread, -s.spread, s.spread, s.spread);
    if (base.width() <= 0 || base.height() <= 0) {
        return;
    }
    const int steps = std::max(1, int(std::ceil(s.blur / 2.0)));
    const double stepAlpha = s.color.alphaF() / steps;
    painter.save();
    painter.setPen(Qt::NoPen);
    QPainterPath clip;
    clip.addRect(painter.window().adjusted(-1000, -1000, 1000, 1000));
    clip -= roundedRectPath(rect, radius);
    painter.setClipPath(clip, Qt::IntersectClip);
    for (int i = 0; i < steps; ++i) {
        const double grow = s.blur / 2.0 * (double(steps - i) / steps);
        CornerRadii r = radius;
        r.topLeft += grow;
        r.topRight += grow;
        r.bottomRight += grow;
        r.bottomLeft += grow;
        QColor c = s.color;
        c.setAlphaF(std::clamp(stepAlpha, 0.0, 1.0));
        painter.setBrush(c);
        painter.drawPath(roundedRectPath(base.adjusted(-grow, -grow, grow, grow), r));
    }
    painter.restore();
}
} // namespace

QPainterPath roundedRectPath(const QRectF& r, const CornerRadii& c)
{
    const double limit = std::max(0.0, std::min(r.width(), r.height()) / 2.0);
    const double tl = std::clamp(c.topLeft, 0.0, limit), tr = std::clamp(c.topRight, 0.0, limit);
    const double br = std::clamp(c.bottomRight, 0.0, limit);
    const double bl = std::clamp(c.bottomLeft, 0.0, limit);
    QPainterPath p;
    p.moveTo(r.left() + tl, r.top());
    p.lineTo(r.right() - tr, r.top());
    p.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    p.lineTo(r.right(), r.bottom() - br);
    p.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    p.lineTo(r.left() + bl, r.bottom());
    p.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    p.lineTo(r.left(), r.top() + tl);
    p.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    p.closeSubpath();
    return p;
}

void BoxDecoration::paint(QPainter& painter, const QRectF& rect) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const BoxShadow& s : shadows) {
        paintShadow(painter, rect, radius, s);
    }
    const QPainterPath outer = roundedRectPath(rect, radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(outer);
    if (borderWidth > 0 && borderColor.alpha() > 0) {
        const double half = borderWidth / 2.0;
        CornerRadii inner = radius;
        inner.topLeft = std::max(0.0, inner.topLeft - half);
        inner.topRight = std::max(0.0, inner.topRight - half);
        inner.bottomRight = std::max(0.0, inner.bottomRight - half);
        inner.bottomLeft = std::max(0.0, inner.bottomLeft - half);
        QPen pen(borderColor, borderWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedRectPath(rect.adjusted(half, half, -half, -half), inner));
    }
    painter.restore();
}
