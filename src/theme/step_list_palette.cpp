#include "theme/step_list_palette.h"

namespace StepListPalette {

QColor tint(QRgb rgb, int alpha)
{
    QColor color = QColor::fromRgb(rgb);
    color.setAlpha(alpha);
    return color;
}

} // namespace StepListPalette
