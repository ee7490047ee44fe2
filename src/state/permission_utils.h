#pragma once

#include "state/navigation_context.h"

#include <QString>

#include <optional>

class SessionTeamMembership;
class TeamContextViewModel;
class TeamMemberPermissions;

// Whether the current user may open a page or take an action: inside another leader's
// workspace the active membership's permissions decide; in the own workspace every check
// passes.
class PermissionUtils final {
public:
    // Nothing: the route may open. Otherwise the home route; the refusal toast follows after
    // the current frame while the context is still mounted. `routeKey` is the route's fixed key,
    // never the location being opened.
    [[nodiscard]] static std::optional<QString>
    checkRoutePermission(const NavigationContext& context, const QString& routeKey);
    [[nodiscard]] static bool hasPermission(const NavigationContext& context,
                                            const QString& permissionKey);
    // The permission of a route: the exact key of the table, else the first key it begins with
    // (plain text prefix); the query is ignored.
    [[nodiscard]] static std::optional<QString> getRequiredPermission(const QString& route);
    [[nodiscard]] static bool isTeamMember(const NavigationContext& context);

    [[nodiscard]] static QString getPermissionDisplayName(const QString& permissionKey);
    [[nodiscard]] static QString getRoleDisplayName(const QString& role);
    [[nodiscard]] static int countEnabledPermissions(const TeamMemberPermissions& permissions);

    // The membership whose workspace is active, or nothing in the own workspace or without a
    // workspace holder.
    [[nodiscard]] static std::optional<SessionTeamMembership>
    activeMembership(const TeamContextViewModel* teamContext);

    PermissionUtils() = delete;

private:
    static void showPermissionDeniedToast(const QString& permissionKey);
};
