#pragma once

#include "theme/box_decoration.h"

#include <QList>

// The shadow of a card. The shadows are black in both themes, so a card barely lifts off a dark
// page; the fill sets it off there.
enum class ElegantElevation { flat, standard, lifted };

// Logical pixels; scale offset and blur with the zoom of the widget that paints them.
[[nodiscard]] QList<BoxShadow> elegantElevationShadows(ElegantElevation elevation);
