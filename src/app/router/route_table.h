#pragma once

#include "app/router/route_entry.h"

#include <vector>

// The application's route table, read once by AppRouter::createRouter in this order.
namespace RouteTable {
// The fixed routes outside the shell, in their order (shown on the root navigator).
[[nodiscard]] std::vector<RouteEntry> outsideShellRoutes();
// The studio editor routes (shown on the root navigator).
[[nodiscard]] std::vector<RouteEntry> studioEditorRoutes();
// The onboarding routes outside the shell, in their order (shown on the root navigator).
[[nodiscard]] std::vector<RouteEntry> onboardingOutsideShellRoutes();
// The entries of the shell route in matching order, aliases and development routes included.
[[nodiscard]] std::vector<RouteEntry> shellRoutes();
} // namespace RouteTable
