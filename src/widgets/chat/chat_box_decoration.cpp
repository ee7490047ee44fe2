#include "widgets/chat/chat_box_decoration.h"

#include "theme/app_theme.h"

BoxDecoration ChatBoxDecoration::make(const QWidget* context, const QColor& fill,
                                      const QColor& border, const CornerRadii& radius,
                                      Shadow shadow)
{
    BoxDecoration d;
    d.fill = fill;
    d.borderColor = border;
    d.borderWidth = border.alpha() > 0 ? 1 : 0;
    d.radius = radius;
    if (shadow == Shadow::faint) {
        d.shadows = {BoxShadow{AppTheme::tokens(context).faintShadow, {0, 1}, 3, 0}};
    } else if (shadow == Shadow::hitl) {
        d.shadows = AppTheme::visibleShadows(
            {BoxShadow{AppTheme::tokens(context).hitlCardShadow, {0, 1}, 3, 0}});
    } else if (shadow == Shadow::softInLight) {
        // The soft shadow is the light theme's only (transparent, and so left out, in dark).
        d.shadows = AppTheme::shadowThemed(context);
    }
    return d;
}
