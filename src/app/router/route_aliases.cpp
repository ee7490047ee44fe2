#include "app/router/route_table_parts.h"

#include "app/router/approvals_query_rewrite.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace RouteTableParts {

namespace {

// `prefix` followed by path parameter `name`, encoded again as one path segment.
RouteEntry::Redirect toPrefixedParam(const QString& prefix, const QString& name)
{
    return [prefix, name](const RouterState& state) -> std::optional<QString> {
        const QString value = state.param(name);
        return prefix + QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
}

RouteEntry::Redirect toLocation(const QString& target)
{
    return [target](const RouterState&) -> std::optional<QString> { return target; };
}

std::optional<QString> toApprovals(const RouterState& state)
{
    return approvalsLocationFor(state.location);
}

} // namespace

RouteEntry alias(const QString& path, const QString& target)
{
    return alias(path, toLocation(target));
}

RouteEntry alias(const QString& path, RouteEntry::Redirect redirect,
                 std::optional<QString> permissionKey)
{
    RouteEntry entry;
    entry.path = path;
    entry.redirect = std::move(redirect);
    entry.permissionKey = std::move(permissionKey);
    return entry;
}

std::vector<RouteEntry> shellAliasRoutes()
{
    const QString unifiedHome = u"/unified-home"_s;
    const QString cameras = u"/cameras/"_s;
    return {
        alias(u"/home"_s, unifiedHome),
        alias(u"/team-member-home"_s, unifiedHome),
        alias(u"/supporter-home"_s, unifiedHome),
        alias(u"/chat-home"_s, unifiedHome),
        alias(u"/farm/shed/:shedId"_s, toPrefixedParam(cameras, u"shedId"_s)),
        alias(u"/restaurant/zone/:zoneId"_s, toPrefixedParam(cameras, u"zoneId"_s)),
        alias(u"/retail/zone/:zoneId"_s, toPrefixedParam(cameras, u"zoneId"_s)),
        alias(u"/ccc"_s, u"/tasks"_s),
        alias(u"/office"_s, u"/tasks"_s),
        alias(u"/decisions/:id/edit"_s, toPrefixedParam(u"/decisions/"_s, u"id"_s)),
        // The permission check runs before these redirects: a refusal goes home instead.
        alias(u"/goals/:id"_s, toLocation(u"/goals"_s), u"/goals"_s),
        alias(u"/reports"_s, toLocation(u"/reports/by-subject"_s), u"/reports"_s),
        alias(u"/reports/special"_s, toLocation(u"/reports/mentions"_s), u"/reports"_s),
        alias(u"/broadcast/notifications"_s, toApprovals),
        alias(u"/pending-actions"_s, toApprovals),
        alias(u"/broadcast/:broadcastId"_s, u"/broadcast/activity"_s),
        alias(u"/quobel-card"_s, u"/my-keld-card"_s),
    };
}

} // namespace RouteTableParts
