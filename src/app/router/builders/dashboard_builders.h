#pragma once

#include "state/dashboard/dashboard_controller.h"

class QWidget;
struct RouterState;

// The pages of the home dashboard: the desktop dashboard, the narrow home and a card's drill-down
// layout. Each builder returns a new page for its route, with its controller built over the app's
// services; the caller owns it.

[[nodiscard]] QWidget* buildV2DashboardPage(const RouterState& state);

// The narrow layouts' home; the desktop layout builds buildDesktopHomePage instead.
[[nodiscard]] QWidget* buildUnifiedHomePage(const RouterState& state);

[[nodiscard]] QWidget* buildLayoutDetailPage(const RouterState& state);

// What a dashboard controller of the running app is built with: the engine the service locator
// holds (waiting for its registration), and the root's configuration and scope.
[[nodiscard]] DashboardController::Services dashboardControllerServices(const RouterState& state);
