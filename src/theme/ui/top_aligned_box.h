#pragma once

class QWidget;

// A fixed-width column holding `item` at its top, below `top` of space and after `left` of
// space (logical pixels, scaled by the zoom); the column stretches below it. For the leading
// and trailing glyphs of list rows, which line up with the first text line, not the centre.
[[nodiscard]] QWidget* topAlignedBox(QWidget* item, double top, double left = 0);
