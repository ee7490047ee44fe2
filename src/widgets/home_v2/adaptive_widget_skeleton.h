#pragma once

class QWidget;

// The still placeholder of one card while cards load, drawn from the kit's skeleton block on the
// clean card: a 36 block beside a 150 and a 100 title bar, then a full-width and a 200 text bar,
// in the theme's shimmer colour; 16 out from the sides and 8 above and below.
[[nodiscard]] QWidget* makeAdaptiveWidgetSkeleton();
