#include "state/role_based_navigation.h"

#include "models/session_context.h"
#include "services/app_wide/service_locator.h"
#include "services/net/logged_call.h"
#include "services/rest/auth/auth_service.h"
#include "state/team_context_view_model.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/responsive_utils.h"
#include "utils/settled.h"

#include <array>
#include <exception>
#include <utility>

namespace {
QString navigationFailureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

constexpr std::array kPublicRoutes{"/profile", "/settings", "/notifications", "/contact"};

// The drawer's routes inside a team. "/office" opens a page without a permission of its own,
// and "/contacts" opens the contacts list, whose route checks "contacts_view"; an empty key
// means the entry is open.
constexpr std::array kDrawerPermissions{
    std::pair{"/tasks", "task_view"},
    std::pair{"/calendar", "calendar_view"},
    std::pair{"/content", "content_management"},
    std::pair{"/associates", "team_view"},
    std::pair{"/notes", "notes_management"},
    std::pair{"/analytics", "analytics_access"},
    std::pair{"/goals", "goals_view"},
    std::pair{"/office", ""},
    std::pair{"/contacts", "contacts_view"},
};

// The active workspace is another leader's: the holder has a current membership.
bool insideTeamWorkspace(const NavigationContext& context)
{
    return context.teamContext && context.teamContext->currentTeam().has_value();
}
} // namespace

QString RoleBasedNavigation::homeForBreakpoint(const NavigationContext& context)
{
    return ResponsiveUtils::isExpandedWidth(context.windowWidth) ? QStringLiteral("/dashboard")
                                                                 : QStringLiteral("/unified-home");
}

QString RoleBasedNavigation::homeForSession(const NavigationContext& context,
                                            const SessionContext& session)
{
    if (session.hasOwnWorkspace()) {
        const auto& own = session.ownWorkspace();
        if (!own || !own->onboardingComplete()) {
            return QStringLiteral("/onboarding/walker");
        }
        return homeForBreakpoint(context);
    }
    if (session.teamMembershipsOrEmpty().isEmpty()) {
        return session.supporterOf().isEmpty() ? QStringLiteral("/onboarding/walker")
                                               : QStringLiteral("/supporter-home");
    }
    return homeForBreakpoint(context);
}

QString RoleBasedNavigation::getHomeRouteSync(const NavigationContext& context)
{
    std::optional<QString> route;
    const std::exception_ptr failure = failureOf([&] {
        const auto& session = ServiceLocator::instance().authService().sessionContext();
        if (session) {
            route = homeForSession(context, *session);
        } else if (insideTeamWorkspace(context)) {
            route = homeForBreakpoint(context);
        }
    });
    if (route) {
        return *route;
    }
    if (failure) {
        consolePrint(lcAuth(), QStringLiteral("[RoleBasedNav] Error determining home route: ") +
                                   navigationFailureText(failure));
    }
    consolePrint(lcAuth(), QStringLiteral("[RoleBasedNav] No cached session - forcing re-auth"));
    return QStringLiteral("/login");
}

QCoro::Task<QString> RoleBasedNavigation::getHomeRoute(NavigationContext context)
{
    const RestCall::FailureLine line{
        &lcAuth(), QStringLiteral("[RoleBasedNav] Error fetching session context: "), describe};
    auto routing = RestCall::orElse(
        RestCall::guarded(
            line,
            [context]() -> QCoro::Task<std::optional<QString>> {
                const auto session =
                    co_await ServiceLocator::instance().authService().fetchSessionContext();
                if (session && context.isMounted()) {
                    co_return homeForSession(context, *session);
                }
                co_return std::nullopt;
            }),
        std::optional<QString>());
    if (const std::optional<QString> route = co_await std::move(routing)) {
        co_return *route;
    }
    if (context.isMounted()) {
        std::optional<QString> teamRoute;
        const std::exception_ptr failure = failureOf([&] {
            if (insideTeamWorkspace(context)) {
                teamRoute = homeForBreakpoint(context);
            }
        });
        if (teamRoute) {
            co_return *teamRoute;
        }
        if (failure) {
            consolePrint(lcAuth(), QStringLiteral("[RoleBasedNav] No team context available: ") +
                                       navigationFailureText(failure));
        }
    }
    consolePrint(lcAuth(),
                 QStringLiteral("[RoleBasedNav] ⚠️ No session context - forcing re-auth"));
    co_return QStringLiteral("/login");
}

bool RoleBasedNavigation::isPublicRoute(const QString& route)
{
    for (const char* open : kPublicRoutes) {
        if (route == QLatin1String(open)) {
            return true;
        }
    }
    return false;
}

bool RoleBasedNavigation::isLeader()
{
    try {
        const auto& session = ServiceLocator::instance().authService().sessionContext();
        return session && session->hasOwnWorkspace();
    } catch (...) {
        return false;
    }
}

bool RoleBasedNavigation::canAccessRoute(const NavigationContext& context, const QString& route)
{
    try {
        if (isPublicRoute(route)) {
            return true;
        }
        if (!insideTeamWorkspace(context)) {
            return isLeader();
        }
        for (const auto& [drawerRoute, key] : kDrawerPermissions) {
            if (route == QLatin1String(drawerRoute)) {
                const QLatin1String permission(key);
                return permission.isEmpty() ||
                       context.teamContext->hasPermission(QString(permission));
            }
        }
        return false;
    } catch (...) {
        return false;
    }
}
