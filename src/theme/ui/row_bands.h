#pragma once

#include <QRect>
#include <QRectF>

#include <functional>

class QPainter;

// The raster engine hands a fill of a hundred spans or more (a row of a rectangle, or a run of
// coverage in an antialiased shape) to a pool of threads and waits for them: on a busy machine
// the painting thread then waits for a free core. A tall shape painted at every repaint is
// painted instead under a clip of a band of whole device rows at a time, each band laying the
// same pixels as the one paint.
namespace RowBands {

// How many device rows a band has, when no clip cuts a row into pieces.
inline constexpr int kRows = 24;

// The most rectangles of the clip (the paint region's and the painter's own) that one row of
// `deviceArea` (in device pixels) crosses: a row of a paint is cut into a span for each.
[[nodiscard]] int piecesPerRow(const QPainter& painter, const QRect& deviceArea);

// Calls `paint` once for each band of device rows that `area` (in the painter's coordinates,
// under a transform of a whole-pixel translation and the device's pixel ratio) covers, under a
// clip of that band, or once without a clip of its own when `area` is not taller than a band. A
// band has kRows rows, fewer under a clip that cuts the rows into pieces.
// `ratio` is the device's pixel ratio. The painter's own clip and state are kept. A paint whose
// rows hold more spans (antialiased corners at a high pixel ratio, say) asks for fewer `rows`.
// Bands wholly outside the paint region and the painter's own clip are left out.
void paint(QPainter& painter, const QRectF& area, double ratio, const std::function<void()>& paint,
           int rows = kRows);

} // namespace RowBands
