#include "utils/layout_breakpoint.h"

QString breakpointName(LayoutBreakpoint breakpoint)
{
    switch (breakpoint) {
    case LayoutBreakpoint::compact:
        return QStringLiteral("LayoutBreakpoint.compact");
    case LayoutBreakpoint::medium:
        return QStringLiteral("LayoutBreakpoint.medium");
    case LayoutBreakpoint::expanded:
        return QStringLiteral("LayoutBreakpoint.expanded");
    }
    return QStringLiteral("LayoutBreakpoint.compact");
}
