#pragma once

#include "utils/layout_breakpoint.h"

class QWindow;

// The one width rule that chooses between the desktop (expanded) layout and the narrow ones.
// Widths are logical pixels. The widget forms live in theme/ui/common/widget_responsive.h.
class ResponsiveUtils final {
public:
    static constexpr double kMediumMinWidth = 600.0;
    static constexpr double kExpandedMinWidth = 840.0;

    // expanded from 840, medium from 600, compact below.
    [[nodiscard]] static LayoutBreakpoint breakpointForWidth(double logicalWidth);
    [[nodiscard]] static bool isExpandedWidth(double logicalWidth);

    // Physical pixels divided by the device pixel ratio; a ratio that is not positive counts as 1.
    [[nodiscard]] static double logicalWidth(double physicalWidth, double devicePixelRatio);

    // The logical width of the window itself, whatever panel a control sits in; 0 without a
    // window.
    [[nodiscard]] static double windowWidthOf(const QWindow* window);

    ResponsiveUtils() = delete;
};
