#include "app/router/format_editor_registry.h"

std::vector<FormatEditorRegistryEntry>
FormatEditorRegistry::entries(const WorkspacePageFactory& workspacePage)
{
    std::vector<FormatEditorRegistryEntry> result;
    result.push_back({QStringLiteral("/documents/manuscript/:fileId/editor"),
                      [workspacePage](const RouterState& state) -> QWidget* {
                          return workspacePage
                                     ? workspacePage(state, fileIdOf(state), payloadOf(state))
                                     : nullptr;
                      }});
    return result;
}

std::vector<RouteEntry> FormatEditorRegistry::buildRoutes(const WorkspacePageFactory& workspacePage)
{
    std::vector<RouteEntry> routes;
    for (FormatEditorRegistryEntry& entry : entries(workspacePage)) {
        RouteEntry route;
        route.path = std::move(entry.path);
        route.builder = std::move(entry.pageBuilder);
        route.transition = RouteTransition::platformAware;
        route.onRootNavigator = true;
        routes.push_back(std::move(route));
    }
    return routes;
}

QString FormatEditorRegistry::fileIdOf(const RouterState& state)
{
    return state.pathParameters.value(QStringLiteral("fileId"));
}

ManuscriptOpenPayload FormatEditorRegistry::payloadOf(const RouterState& state)
{
    const ManuscriptOpenPayload* payload = state.extraAs<ManuscriptOpenPayload>();
    return payload ? *payload : ManuscriptOpenPayload{};
}
