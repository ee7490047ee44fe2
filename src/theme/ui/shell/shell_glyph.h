#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// Glyphs of the window chrome that the line-icon set does not carry: the caption buttons'
// thin Windows-style marks and the panel toggles of the top bar.
enum class ShellGlyph {
    minimize,
    maximize,
    restore,
    close,
    // A window with its left panel: open shows a chevron pointing into the page, close one
    // pointing into the panel.
    leftPanelOpen,
    leftPanelClose,
    rightPanelOpen,
    rightPanelClose,
};

// Paints `glyph` centred in `box` at min(width, height) with a stroke in `color`.
void paintShellGlyph(QPainter& painter, const QRectF& box, ShellGlyph glyph, const QColor& color);
