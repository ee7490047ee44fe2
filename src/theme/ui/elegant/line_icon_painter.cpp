#include "theme/ui/elegant/line_icon_painter.h"

#include "theme/app_icons.h"

#include <QPainter>

#include <algorithm>

void paintLineIcon(QPainter& painter, const QRectF& rect, char16_t codePoint, const QColor& color)
{
    if (const auto icon = AppIcons::byCodePoint(codePoint)) {
        AppIcons::paint(painter, rect, *icon, color);
        return;
    }
    const double side = std::min(rect.width(), rect.height());
    painter.save();
    painter.setFont(AppIcons::font(side));
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, QString(QChar(codePoint)));
    painter.restore();
}
