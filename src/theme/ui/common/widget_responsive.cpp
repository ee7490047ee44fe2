#include "theme/ui/common/widget_responsive.h"

#include "utils/responsive_utils.h"

#include <QWidget>
#include <QWindow>

namespace {

double layoutWidth(const QWidget* context)
{
    return context ? context->window()->width() : 0.0;
}

} // namespace

LayoutBreakpoint WidgetResponsive::getBreakpoint(const QWidget* context)
{
    return ResponsiveUtils::breakpointForWidth(layoutWidth(context));
}

bool WidgetResponsive::isExpanded(const QWidget* context)
{
    return getBreakpoint(context) == LayoutBreakpoint::expanded;
}

double WidgetResponsive::windowWidth(const QWidget* context)
{
    if (!context) {
        return 0.0;
    }
    const QWidget* top = context->window();
    if (const QWindow* window = top->windowHandle()) {
        return ResponsiveUtils::windowWidthOf(window);
    }
    return top->width();
}

bool WidgetResponsive::isWindowExpanded(const QWidget* context)
{
    return ResponsiveUtils::isExpandedWidth(windowWidth(context));
}
