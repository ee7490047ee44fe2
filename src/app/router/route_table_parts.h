#pragma once

#include "app/router/route_entry.h"

#include <QString>

#include <optional>
#include <vector>

// The pieces the route table is assembled from (route_table.cpp puts the shell entries in their
// matching order). Every function returns new entries on each call.
namespace RouteTableParts {

// Whether a page is wrapped in the page-width band (the centred body of bounded width).
enum class Band { no, yes };

// A route with a page builder of `transition`, or a plain builder when none is given.
[[nodiscard]] RouteEntry page(const QString& path, RouteEntry::Builder builder,
                              std::optional<RouteTransition> transition, Band band = Band::no,
                              std::optional<QString> permissionKey = std::nullopt);
// A route without a page of its own that always redirects to `target`.
[[nodiscard]] RouteEntry alias(const QString& path, const QString& target);
// A route without a page of its own whose redirect decides the target.
[[nodiscard]] RouteEntry alias(const QString& path, RouteEntry::Redirect redirect,
                               std::optional<QString> permissionKey = std::nullopt);

// `entry` with its redirect, or with its child routes (in matching order).
[[nodiscard]] RouteEntry withRedirect(RouteEntry entry, RouteEntry::Redirect redirect);
[[nodiscard]] RouteEntry withChildren(RouteEntry entry, std::vector<RouteEntry> children);

// `page` wrapped in the page-width band; the caller owns the result.
[[nodiscard]] QWidget* inBand(QWidget* page);

// The expanded (desktop) layout: the router's window is at least 840 logical pixels wide.
[[nodiscard]] bool isExpanded(const RouterState& state);
// The active workspace is a demo workspace (false without a workspace holder).
[[nodiscard]] bool isActiveWorkspaceDemo(const RouterState& state);

// Shell rows of the home, dashboard, conversation, inbox, activity, broadcast and office areas.
[[nodiscard]] std::vector<RouteEntry> homeShellRoutes();
// Shell rows of the profile, settings, notes, documents and reports areas.
[[nodiscard]] std::vector<RouteEntry> profileShellRoutes();
// Shell rows of goals, scheduled work, people, reviews and ads.
[[nodiscard]] std::vector<RouteEntry> peopleShellRoutes();
// The aliases inside the shell (the settings child "screen-awareness" is not one: it is a page
// of the settings route).
[[nodiscard]] std::vector<RouteEntry> shellAliasRoutes();
// The development routes inside the shell: the onboarding lab gated by devRouteGate, the push
// diagnostics closed in production, the others open.
[[nodiscard]] std::vector<RouteEntry> devShellRoutes();
// The redirect of the onboarding lab and the interview test page: in production "/" unless the
// active workspace is a demo workspace; elsewhere nothing.
[[nodiscard]] std::optional<QString> devRouteGate(const RouterState& state);

// Outside the shell: the fixed routes, the studio editors and the onboarding routes.
[[nodiscard]] std::vector<RouteEntry> fixedOutsideShellRoutes();
[[nodiscard]] std::vector<RouteEntry> studioEditorRoutes();
[[nodiscard]] std::vector<RouteEntry> onboardingOutsideShellRoutes();

} // namespace RouteTableParts
