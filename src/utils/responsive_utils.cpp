#include "utils/responsive_utils.h"

#include <QWindow>

LayoutBreakpoint ResponsiveUtils::breakpointForWidth(double logicalWidth)
{
    if (logicalWidth >= kExpandedMinWidth) {
        return LayoutBreakpoint::expanded;
    }
    if (logicalWidth >= kMediumMinWidth) {
        return LayoutBreakpoint::medium;
    }
    return LayoutBreakpoint::compact;
}

bool ResponsiveUtils::isExpandedWidth(double logicalWidth)
{
    return breakpointForWidth(logicalWidth) == LayoutBreakpoint::expanded;
}

double ResponsiveUtils::logicalWidth(double physicalWidth, double devicePixelRatio)
{
    return devicePixelRatio > 0.0 ? physicalWidth / devicePixelRatio : physicalWidth;
}

double ResponsiveUtils::windowWidthOf(const QWindow* window)
{
    if (!window) {
        return 0.0;
    }
    const double ratio = window->devicePixelRatio();
    // QWindow::width() is already logical; going through the physical width keeps the rule in
    // one place and exact for fractional ratios.
    return logicalWidth(window->width() * ratio, ratio);
}
