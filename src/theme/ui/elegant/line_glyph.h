#pragma once

#include "theme/app_icons.h"

#include <QColor>
#include <QRectF>

class QPainter;

// Paints `icon` centred in `rect` at min(width, height): from the registry's thin-stroke drawing
// when it has one, else the glyph of the line-icon font (which carries every code point).
void paintLineGlyph(QPainter& painter, const QRectF& rect, const AppIcon& icon,
                    const QColor& color);
