#pragma once

#include "state/navigation_context.h"

#include <QString>

#include <qcorotask.h>

class SessionContext;

// The choice of the signed-in user's home route and the navigation drawer's simple access
// check.
class RoleBasedNavigation final {
public:
    // From the cached session without waiting; "/login" when nothing tells the home.
    [[nodiscard]] static QString getHomeRouteSync(const NavigationContext& context);
    // After fetching the session context once; "/login" when none arrives.
    [[nodiscard]] static QCoro::Task<QString> getHomeRoute(NavigationContext context);
    // "/dashboard" from 840 logical pixels on, "/unified-home" below.
    [[nodiscard]] static QString homeForBreakpoint(const NavigationContext& context);
    [[nodiscard]] static QString homeForSession(const NavigationContext& context,
                                                const SessionContext& session);

    // The drawer's check: public routes always; in the own workspace only a leader; inside a
    // team the drawer table's permission of the route. Never throws.
    [[nodiscard]] static bool canAccessRoute(const NavigationContext& context,
                                             const QString& route);

    RoleBasedNavigation() = delete;

private:
    [[nodiscard]] static bool isPublicRoute(const QString& route);
    [[nodiscard]] static bool isLeader();
};
