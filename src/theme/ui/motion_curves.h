#pragma once

#include <QEasingCurve>

// Named curves of the design system's motion.
// The standard ease-out: a cubic Bézier with control points (0, 0) and (0.58, 1).
[[nodiscard]] QEasingCurve easeOutCurve();
