#include "theme/ui/rounded_path.h"

#include "theme/zoom_scope.h"

#include <algorithm>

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

CornerRadii scaledRadii(const QWidget* context, const CornerRadii& c)
{
    return {ZoomScope::px(context, c.topLeft), ZoomScope::px(context, c.topRight),
            ZoomScope::px(context, c.bottomRight), ZoomScope::px(context, c.bottomLeft)};
}

CornerRadii insetRadii(const CornerRadii& c, double inset)
{
    return {std::max(0.0, c.topLeft - inset), std::max(0.0, c.topRight - inset),
            std::max(0.0, c.bottomRight - inset), std::max(0.0, c.bottomLeft - inset)};
}

BoxDecoration scaledDecoration(const QWidget* context, BoxDecoration d)
{
    d.radius = scaledRadii(context, d.radius);
    d.borderWidth = ZoomScope::px(context, d.borderWidth);
    for (BoxShadow& s : d.shadows) {
        s.offset = {ZoomScope::px(context, s.offset.x()), ZoomScope::px(context, s.offset.y())};
        s.blur = ZoomScope::px(context, s.blur);
        s.spread = ZoomScope::px(context, s.spread);
    }
    return d;
}
