#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// Paints the line icon of `codePoint` centred in `rect`: the registry's thin-stroke drawing when
// the icon is registered (AppIcons), else the glyph of the line-icon font at the rect's size.
void paintLineIcon(QPainter& painter, const QRectF& rect, char16_t codePoint, const QColor& color);
