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
    const bool dark = AppTheme::isDark(context);
    if (shadow == Shadow::faint) {
        d.shadows = {BoxShadow{QColor(0, 0, 0, dark ? 40 : 10), {0, 1}, 3, 0}};
    } else if (shadow == Shadow::softInLight && !dark) {
        d.shadows = AppTheme::shadowThemed(context);
    }
    return d;
}
