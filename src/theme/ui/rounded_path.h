#pragma once

#include "theme/box_decoration.h"

#include <QPainterPath>
#include <QRectF>

// roundedRectPath (the outline of a rect with per-corner radii) comes with box_decoration.h.
// `radii` scaled by the zoom around `context`.
[[nodiscard]] CornerRadii scaledRadii(const QWidget* context, const CornerRadii& radii);
// `decoration` with its radii, border width and shadow geometry scaled by the zoom around
// `context`; colours are left as they are.
[[nodiscard]] BoxDecoration scaledDecoration(const QWidget* context, BoxDecoration decoration);
// Every corner reduced by `inset` (not below 0), for a ring drawn inside an outline.
[[nodiscard]] CornerRadii insetRadii(const CornerRadii& radii, double inset);
