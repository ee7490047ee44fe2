#pragma once

#include <QRect>
#include <QString>

#include <functional>

class QPainter;

// Shapes that look the same on every paint (a card's rounded frame, an avatar's disc) drawn once
// into a pixmap and then copied. Antialiased paths cost far more to fill than a copy costs, and
// a list that is scrolled paints the same few shapes on every frame.
namespace CachedPaint {

// Paints `target` from the pixmap kept under `key`, at the painter's device pixel ratio and the
// target's size (both join the key); `draw` paints the pixmap, in a box of the target's size
// with its origin at the target's top left, only when none is kept. The key names everything
// else the drawing depends on (colours, letters, fonts, radii).
void paint(QPainter& painter, const QRect& target, const QString& key,
           const std::function<void(QPainter& into, const QSize& size)>& draw);

// `value` for a key: the hexadecimal of its bits, exact and far cheaper to write than its decimal
// form (a list paints hundreds of kept shapes a frame, each with its key made anew).
[[nodiscard]] QString keyOf(double value);

} // namespace CachedPaint
