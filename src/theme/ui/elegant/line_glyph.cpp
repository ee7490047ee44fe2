#include "theme/ui/elegant/line_glyph.h"

#include <QPainter>

#include <algorithm>

void paintLineGlyph(QPainter& painter, const QRectF& rect, const AppIcon& icon,
                    const QColor& color)
{
    if (AppIcons::byCodePoint(icon.codePoint)) {
        AppIcons::paint(painter, rect, icon, color);
        return;
    }
    const double side = std::min(rect.width(), rect.height());
    const QRectF target(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    painter.save();
    painter.setFont(AppIcons::font(side));
    painter.setPen(color);
    painter.drawText(target, Qt::AlignCenter, AppIcons::glyph(icon));
    painter.restore();
}
