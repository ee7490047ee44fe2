#pragma once

#include "state/router_state.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

// The page transition a route's page is built with (PageTransitions).
enum class RouteTransition { fade, platformAware, slideFromLeft, slideFromRight, scale };

// One route of the router's tree. Matching walks the routes in list order, depth first; a
// child's pattern is relative to its parent's and joined to it with "/".
struct RouteEntry {
    // Returns a new page for the state; the router takes ownership. May return null only when
    // the route has no page of its own (a route that only redirects).
    using Builder = std::function<QWidget*(const RouterState& state)>;
    // Returns a new location, or nothing to let the route open.
    using Redirect = std::function<std::optional<QString>(const RouterState& state)>;

    // "/contacts/:id" at the top, "edit" for a child; a ":name" segment binds one path segment.
    QString path;
    Builder builder;
    // Absent: a plain builder (the router's default page). Present: a page builder with that
    // transition, keyed by the router's page key.
    std::optional<RouteTransition> transition;
    Redirect redirect;
    // The fixed route key handed to PermissionUtils::checkRoutePermission before the route opens
    // (the key of a detail page is that of its list: "/contacts" for "/contacts/:id"). Absent:
    // no permission check.
    std::optional<QString> permissionKey;
    std::vector<RouteEntry> routes;
    // Inside the shell: show this route on the root navigator instead of the shell's.
    bool onRootNavigator = false;
};

// The router's tree in matching order: the fixed routes outside the shell, the studio editor
// routes, the onboarding routes outside the shell, then the entries of the one shell route.
struct RouteTree {
    std::vector<RouteEntry> outsideShell;
    std::vector<RouteEntry> studioEditors;
    std::vector<RouteEntry> onboardingOutsideShell;
    std::vector<RouteEntry> shell;
};
