#include "theme/ui/rounded_path.h"

#include "theme/zoom_scope.h"

#include <algorithm>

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
