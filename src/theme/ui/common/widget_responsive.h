#pragma once

#include "utils/layout_breakpoint.h"

class QWidget;

// ResponsiveUtils for a widget context. The layout width is that of the widget's top-level
// window widget, never of the panel the widget sits in.
class WidgetResponsive final {
public:
    [[nodiscard]] static LayoutBreakpoint getBreakpoint(const QWidget* context);
    [[nodiscard]] static bool isExpanded(const QWidget* context);

    // The logical width of the native window that shows the context (physical width over the
    // device pixel ratio). Before the window exists, the width of the top-level widget; 0 for
    // no context.
    [[nodiscard]] static double windowWidth(const QWidget* context);
    [[nodiscard]] static bool isWindowExpanded(const QWidget* context);

    WidgetResponsive() = delete;
};
