#pragma once

// A small route tree over probe pages, the team workspace of a member and a toast recorder,
// for the router tests.

#include "app/app_router.h"
#include "app/router/route_entry.h"
#include "models/session_team_membership.h"
#include "services/app_wide/service_locator.h"
#include "services/app_wide/ui_bridge.h"
#include "services/rest/auth/auth_service.h"
#include "services/stores/hive_bootstrap.h"
#include "services/stores/preferences_store.h"
#include "state/auth_state.h"
#include "state/root_state_holders.h"
#include "state/team_context_view_model.h"
#include "support/await_task.h"

#include <QHash>
#include <QList>
#include <QTemporaryDir>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <memory>

namespace RouterTest {

// A page that keeps the state it was built with.
class ProbePage final : public QWidget {
public:
    explicit ProbePage(RouterState state)
        : state(std::move(state))
    {
        setObjectName(QStringLiteral("Probe ") + this->state.fullPattern);
    }
    RouterState state;
};

// How often each full pattern's page was built.
inline QHash<QString, int>& builds()
{
    static QHash<QString, int> counts;
    return counts;
}

inline RouteEntry probe(const QString& path, std::optional<QString> permissionKey = std::nullopt,
                        std::vector<RouteEntry> children = {})
{
    RouteEntry entry;
    entry.path = path;
    entry.builder = [](const RouterState& state) -> QWidget* {
        ++builds()[state.fullPattern];
        return new ProbePage(state);
    };
    entry.transition = RouteTransition::fade;
    entry.permissionKey = std::move(permissionKey);
    entry.routes = std::move(children);
    return entry;
}

inline RouteEntry redirecting(const QString& path, RouteEntry::Redirect redirect)
{
    RouteEntry entry;
    entry.path = path;
    entry.redirect = std::move(redirect);
    return entry;
}

// Outside the shell: sign-in, contact, help (continues to contact), reset password, a loop and
// a countdown of redirects; inside: home pages, tasks, team with children, contacts and the
// conversation route.
inline RouteTree testTree()
{
    RouteTree tree;
    tree.outsideShell.push_back(probe(QStringLiteral("/login")));
    tree.outsideShell.push_back(probe(QStringLiteral("/contact")));
    tree.outsideShell.push_back(redirecting(QStringLiteral("/help"), [](const RouterState&) {
        return std::optional<QString>(QStringLiteral("/contact"));
    }));
    tree.outsideShell.push_back(probe(QStringLiteral("/reset-password")));
    tree.outsideShell.push_back(redirecting(QStringLiteral("/loop-a"), [](const RouterState&) {
        return std::optional<QString>(QStringLiteral("/loop-b"));
    }));
    tree.outsideShell.push_back(redirecting(QStringLiteral("/loop-b"), [](const RouterState&) {
        return std::optional<QString>(QStringLiteral("/loop-a"));
    }));
    // "/count/n" redirects n times before it opens at "/count/0".
    RouteEntry count = probe(QStringLiteral("/count/:n"));
    count.redirect = [](const RouterState& state) -> std::optional<QString> {
        const int n = state.param(QStringLiteral("n")).toInt();
        if (n <= 0) {
            return std::nullopt;
        }
        return QStringLiteral("/count/%1").arg(n - 1);
    };
    tree.outsideShell.push_back(count);
    tree.onboardingOutsideShell.push_back(probe(QStringLiteral("/onboarding/walker")));

    tree.shell.push_back(probe(QStringLiteral("/dashboard")));
    tree.shell.push_back(probe(QStringLiteral("/unified-home")));
    tree.shell.push_back(probe(QStringLiteral("/onboarding/summary")));
    tree.shell.push_back(probe(QStringLiteral("/tasks"), QStringLiteral("/tasks")));
    tree.shell.push_back(probe(QStringLiteral("/tasks/:id"), QStringLiteral("/tasks")));
    tree.shell.push_back(probe(QStringLiteral("/team"), QStringLiteral("/team"),
                               {probe(QStringLiteral("member/:userId"), QStringLiteral("/team"),
                                      {probe(QStringLiteral("edit"), QStringLiteral("/team"))})}));
    tree.shell.push_back(probe(QStringLiteral("/contacts"), QStringLiteral("/contacts")));
    tree.shell.push_back(probe(QStringLiteral("/contacts/new"), QStringLiteral("/contacts")));
    tree.shell.push_back(probe(QStringLiteral("/contacts/:id"), QStringLiteral("/contacts")));
    tree.shell.push_back(
        probe(QStringLiteral("/conversation/:id"), QStringLiteral("/conversation")));
    RouteEntry over = probe(QStringLiteral("/full-screen"));
    over.onRootNavigator = true;
    tree.shell.push_back(over);
    return tree;
}

inline SessionTeamMembership membership(const QString& leaderId,
                                        const nlohmann::ordered_json& permissions)
{
    return SessionTeamMembership::fromJson(nlohmann::ordered_json{
        {"leaderId", leaderId.toStdString()},
        {"leaderName", "Lee"},
        {"role", "MEMBER"},
        {"permissions", permissions},
    });
}

// A temporary data folder and preferences, signed out, no workspace checks against a session.
class RouterEnv final {
public:
    RouterEnv()
    {
        HiveBootstrap::setDocumentsFolderForTesting(m_dir.path());
        PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
        TeamContextViewModel::setSessionSourceForTesting(
            []() -> std::optional<SessionContext> { return std::nullopt; });
        // A session that an earlier test's read cached late (its reply came in after that
        // test's clean-up) would decide the home route here.
        ServiceLocator::instance().authService().clearCachedSessionContext();
        authState().isPostAuthNavigating = false;
        authState().setAuthenticated(false);
        builds().clear();
        UiBridge::instance().install({
            [] { return true; },
            [this](const UiBridge::Toast& toast) { toasts.append(toast); },
            {},
            {},
            {},
        });
    }
    ~RouterEnv()
    {
        UiBridge::instance().uninstall();
        authState().isPostAuthNavigating = false;
        authState().setAuthenticated(false);
        TeamContextViewModel::setSessionSourceForTesting({});
        HiveBootstrap::setDocumentsFolderForTesting({});
    }
    RouterEnv(const RouterEnv&) = delete;
    RouterEnv& operator=(const RouterEnv&) = delete;

    // Acts in the leader's workspace with these permissions.
    void joinTeam(RootStateHolders& holders, const nlohmann::ordered_json& permissions)
    {
        TestAwait::awaitTask(holders.teamContext().setCurrentTeam(
            QStringLiteral("L1"), membership(QStringLiteral("L1"), permissions)));
    }

    QList<UiBridge::Toast> toasts;

private:
    QTemporaryDir m_dir;
};

// A router over the test tree, shown in a top-level window of `width` logical pixels.
inline std::unique_ptr<AppRouter> makeRouter(RootStateHolders* holders, int width = 1000,
                                             const QString& initial = QStringLiteral("/login"))
{
    auto router = AppRouter::createWithTree(testTree(), holders, initial);
    router->widget()->resize(width, 700);
    router->widget()->show();
    return router;
}

inline ProbePage* currentProbe(const AppRouter& router)
{
    return dynamic_cast<ProbePage*>(router.currentPage());
}

} // namespace RouterTest
