#pragma once

#include "app/router/route_entry.h"
#include "state/studio/manuscript_open_payload.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

// One format editor reachable by route: its route pattern and the page built from the route's
// state.
struct FormatEditorRegistryEntry {
    QString path;
    RouteEntry::Builder pageBuilder;
};

// The table of the full-screen format editors, from which the router builds one route per
// editor. The pages themselves belong to the interface; the router hands in how to make them.
class FormatEditorRegistry final {
public:
    // Makes the studio workspace page of a markdown document or manuscript; the route's state
    // gives it the app-wide holders.
    using WorkspacePageFactory = std::function<QWidget*(
        const RouterState& state, const QString& fileId, const ManuscriptOpenPayload& payload)>;

    // "/documents/manuscript/:fileId/editor": the workspace with the path's file id (empty when
    // missing) and the extra when it is a ManuscriptOpenPayload (else an empty payload).
    [[nodiscard]] static std::vector<FormatEditorRegistryEntry>
    entries(const WorkspacePageFactory& workspacePage);
    // One route per entry, in entry order: the entry's path on the root navigator (the editor
    // covers the whole window, above the shell), no child routes, the entry's page under the
    // platform-aware transition.
    [[nodiscard]] static std::vector<RouteEntry>
    buildRoutes(const WorkspacePageFactory& workspacePage);

    // What the manuscript route hands to its page.
    [[nodiscard]] static QString fileIdOf(const RouterState& state);
    [[nodiscard]] static ManuscriptOpenPayload payloadOf(const RouterState& state);

private:
    FormatEditorRegistry() = delete;
};
