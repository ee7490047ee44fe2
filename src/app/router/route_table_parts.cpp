#include "app/router/route_table_parts.h"

#include "state/team_context_view_model.h"
#include "theme/ui/page_width_band.h"
#include "utils/responsive_utils.h"

#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace RouteTableParts {

RouteEntry page(const QString& path, RouteEntry::Builder builder,
                std::optional<RouteTransition> transition, Band band,
                std::optional<QString> permissionKey)
{
    RouteEntry entry;
    entry.path = path;
    if (band == Band::yes) {
        entry.builder = [builder = std::move(builder)](const RouterState& state) {
            return inBand(builder(state));
        };
    } else {
        entry.builder = std::move(builder);
    }
    entry.transition = transition;
    entry.permissionKey = std::move(permissionKey);
    return entry;
}

RouteEntry withRedirect(RouteEntry entry, RouteEntry::Redirect redirect)
{
    entry.redirect = std::move(redirect);
    return entry;
}

RouteEntry withChildren(RouteEntry entry, std::vector<RouteEntry> children)
{
    entry.routes = std::move(children);
    return entry;
}

QWidget* inBand(QWidget* page)
{
    return page ? new PageWidthBand(page) : nullptr;
}

bool isExpanded(const RouterState& state)
{
    return ResponsiveUtils::isExpandedWidth(state.context.windowWidth);
}

bool isActiveWorkspaceDemo(const RouterState& state)
{
    const TeamContextViewModel* team = state.context.teamContext;
    return team && team->isActiveWorkspaceDemo();
}

} // namespace RouteTableParts
