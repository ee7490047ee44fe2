#pragma once

#include <QString>

// The layout classes of a screen, narrowest first. Only `expanded` gets the desktop layout.
enum class LayoutBreakpoint { compact, medium, expanded };

// "LayoutBreakpoint.compact", "LayoutBreakpoint.medium", "LayoutBreakpoint.expanded".
// Not called toString: QTest looks up toString(T) by argument-dependent lookup and expects a
// char* from it, so a QString overload breaks QCOMPARE of the enum.
[[nodiscard]] QString breakpointName(LayoutBreakpoint breakpoint);
