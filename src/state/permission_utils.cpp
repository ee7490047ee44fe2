#include "state/permission_utils.h"

#include "models/session_team_membership.h"
#include "models/team_member_permissions.h"
#include "services/app_wide/ui_bridge.h"
#include "state/role_based_navigation.h"
#include "state/team_context_view_model.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QTimer>

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace {
using Entry = std::pair<const char*, const char*>;

// Order matters: the prefix search takes the first key the route begins with.
constexpr std::array kRoutePermissions{
    Entry{"/tasks", "task_view"},
    Entry{"/calendar", "calendar_view"},
    Entry{"/analytics", "analytics_access"},
    Entry{"/audit", "analytics_access"},
    Entry{"/team", "team_view"},
    Entry{"/notes", "notes_management"},
    Entry{"/contacts", "contacts_view"},
    Entry{"/content", "content_management"},
    Entry{"/updates", "social_media_view"},
    Entry{"/digests", "content_management"},
    Entry{"/digest", "content_management"},
    Entry{"/decisions", "mandates_view"},
    Entry{"/documents", "files_management"},
    Entry{"/conversation", "ai_chat"},
    Entry{"/chat", "ai_chat"},
    Entry{"/my-leaders", "leader_support_view"},
    Entry{"/my-keld-card", "leader_support_view"},
    Entry{"/my-supporters", "supporters_view"},
    // The drawer's key for the same page: an entry it shows opens, one it hides stays shut.
    Entry{"/associates", "team_view"},
    Entry{"/goals", "goals_view"},
    Entry{"/profile/brand-kit", "brand_kit_view"},
    Entry{"/profile/what-i-make", "skill_usage"},
    Entry{"/configurations/whatsapp-templates", "messaging_view"},
    Entry{"/configurations/email-templates", "messaging_view"},
    Entry{"/configurations/sms-templates", "messaging_view"},
    Entry{"/configurations/voice-templates", "messaging_view"},
};

constexpr std::array kDisplayNames{
    Entry{"content_management", "Content Management"},
    Entry{"content_approval", "Content Approval"},
    Entry{"team_management", "Team Management"},
    Entry{"team_view", "View Team"},
    Entry{"task_management", "Task Management"},
    Entry{"task_view", "View Tasks"},
    Entry{"calendar_management", "Calendar Management"},
    Entry{"calendar_view", "View Calendar"},
    Entry{"analytics_view", "View Analytics"},
    Entry{"analytics_access", "View Analytics"},
    Entry{"analytics_export", "Export Analytics"},
    Entry{"social_media_management", "Social Media Management"},
    Entry{"social_media_view", "View Social Media"},
    Entry{"notes_management", "Manage Notes"},
    Entry{"files_management", "Manage Files"},
    Entry{"leader_support_view", "View Leaders"},
    Entry{"leader_support_manage", "Manage Leader Support"},
    Entry{"goals_management", "Manage Goals"},
    Entry{"goals_view", "View Goals"},
};

constexpr std::array kCountedPermissions{
    "content_management", "content_approval", "team_management",         "team_view",
    "task_management",    "task_view",        "calendar_management",     "calendar_view",
    "analytics_export",   "analytics_view",   "social_media_management", "social_media_view",
    "notes_management",   "files_management", "goals_management",        "goals_view",
};

QString permissionKeysOf(const TeamMemberPermissions& permissions)
{
    QStringList keys;
    const nlohmann::ordered_json json = permissions.toJson();
    for (const auto& item : json.items()) {
        keys.append(QString::fromStdString(item.key()));
    }
    return QLatin1Char('[') + keys.join(QStringLiteral(", ")) + QLatin1Char(']');
}
} // namespace

std::optional<SessionTeamMembership>
PermissionUtils::activeMembership(const TeamContextViewModel* teamContext)
{
    return teamContext ? teamContext->currentTeam() : std::nullopt;
}

bool PermissionUtils::isTeamMember(const NavigationContext& context)
{
    return context.teamContext && activeMembership(context.teamContext).has_value();
}

std::optional<QString> PermissionUtils::getRequiredPermission(const QString& route)
{
    const QString path = route.section(QLatin1Char('?'), 0, 0);
    for (const auto& [key, permission] : kRoutePermissions) {
        if (path == QLatin1String(key)) {
            return QString::fromLatin1(permission);
        }
    }
    for (const auto& [key, permission] : kRoutePermissions) {
        if (path.startsWith(QLatin1String(key))) {
            return QString::fromLatin1(permission);
        }
    }
    return std::nullopt;
}

std::optional<QString> PermissionUtils::checkRoutePermission(const NavigationContext& context,
                                                             const QString& routeKey)
{
    if (!isTeamMember(context)) {
        return std::nullopt;
    }
    const auto required = getRequiredPermission(routeKey);
    if (!required || hasPermission(context, *required)) {
        return std::nullopt;
    }
    // After the frame: the refused page never shows, and the toast only while the screen that
    // asked still does.
    QTimer::singleShot(0, [owner = context.owner, key = *required] {
        if (owner) {
            showPermissionDeniedToast(key);
        }
    });
    return RoleBasedNavigation::getHomeRouteSync(context);
}

bool PermissionUtils::hasPermission(const NavigationContext& context, const QString& permissionKey)
{
    const auto membership = activeMembership(context.teamContext);
    debugPrint(lcAuth(),
               QStringLiteral("[PermissionUtils] hasPermission(%1): teamContext=%2, currentTeam=%3")
                   .arg(permissionKey,
                        context.teamContext ? QStringLiteral("TeamContextViewModel")
                                            : QStringLiteral("null"),
                        membership ? membership->leaderName() : QStringLiteral("null")));
    if (!context.teamContext || !membership) {
        debugPrint(lcAuth(), QStringLiteral("[PermissionUtils] No team context, returning true"));
        return true;
    }
    const bool result = context.teamContext->hasPermission(permissionKey);
    const auto& permissions = context.teamContext->permissions();
    debugPrint(lcAuth(),
               QStringLiteral("[PermissionUtils] teamContext.hasPermission(%1) = %2")
                   .arg(permissionKey, result ? QStringLiteral("true") : QStringLiteral("false")));
    debugPrint(lcAuth(),
               QStringLiteral("[PermissionUtils] Available permissions: %1")
                   .arg(permissions ? permissionKeysOf(*permissions) : QStringLiteral("null")));
    return result;
}

void PermissionUtils::showPermissionDeniedToast(const QString& permissionKey)
{
    UiBridge::Toast toast;
    toast.title = QStringLiteral("Access denied");
    toast.message = QStringLiteral("You don't have permission to access ") +
                    getPermissionDisplayName(permissionKey).toLower();
    toast.variant = ToastVariant::warning;
    toast.duration = std::chrono::seconds(3);
    UiBridge::instance().showToast(toast);
}

QString PermissionUtils::getPermissionDisplayName(const QString& permissionKey)
{
    for (const auto& [key, name] : kDisplayNames) {
        if (permissionKey == QLatin1String(key)) {
            return QString::fromLatin1(name);
        }
    }
    return permissionKey;
}

QString PermissionUtils::getRoleDisplayName(const QString& role)
{
    const QString upper = role.toUpper();
    if (upper == QLatin1String("ADMIN")) {
        return QStringLiteral("Administrator");
    }
    if (upper == QLatin1String("MEMBER")) {
        return QStringLiteral("Team Member");
    }
    if (upper == QLatin1String("VIEWER")) {
        return QStringLiteral("Viewer");
    }
    return role;
}

int PermissionUtils::countEnabledPermissions(const TeamMemberPermissions& permissions)
{
    int count = 0;
    for (const char* key : kCountedPermissions) {
        if (permissions.hasPermission(QString::fromLatin1(key))) {
            ++count;
        }
    }
    return count;
}
