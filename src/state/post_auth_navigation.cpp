#include "state/post_auth_navigation.h"

#include "state/navigation_sink.h"
#include "state/team_context_view_model.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/responsive_utils.h"

#include <QGuiApplication>
#include <QWindow>

namespace {

PostAuthNavigation::HomeRoute& installedHomeRoute()
{
    static PostAuthNavigation::HomeRoute route;
    return route;
}

QString defaultHomeRoute()
{
    QWindow* window = QGuiApplication::focusWindow();
    if (!window) {
        for (QWindow* candidate : QGuiApplication::topLevelWindows()) {
            if (candidate->isVisible()) {
                window = candidate;
                break;
            }
        }
    }
    const bool expanded =
        !window || ResponsiveUtils::isExpandedWidth(ResponsiveUtils::windowWidthOf(window));
    return expanded ? QStringLiteral("/dashboard") : QStringLiteral("/unified-home");
}

const SessionTeamMembership* findMembership(const SessionContext::Memberships& memberships,
                                            const std::optional<QString>& leaderId)
{
    if (!leaderId) {
        return nullptr;
    }
    for (const auto& membership : memberships) {
        if (membership.leaderId() == *leaderId) {
            return &membership;
        }
    }
    return nullptr;
}

} // namespace

void PostAuthNavigation::setHomeRoute(HomeRoute route)
{
    installedHomeRoute() = std::move(route);
}

QString PostAuthNavigation::homeRoute()
{
    if (installedHomeRoute()) {
        const auto route = installedHomeRoute();
        return route();
    }
    return defaultHomeRoute();
}

void PostAuthNavigation::go(const QPointer<QObject>& page, const QString& location)
{
    if (!page) {
        return;
    }
    NavigationSink::instance().go(location);
}

QCoro::Task<void> PostAuthNavigation::handlePostAuth(QPointer<QObject> page,
                                                     QPointer<TeamContextViewModel> team,
                                                     SessionContext context)
{
    const auto& memberships = context.teamMembershipsOrEmpty();
    debugPrint(lcAuth(),
               QStringLiteral("[PostAuthNav] capacities — hasOwnWorkspace=") +
                   (context.hasOwnWorkspace() ? QStringLiteral("true") : QStringLiteral("false")) +
                   QStringLiteral(" teamMemberships=") + QString::number(memberships.size()) +
                   QStringLiteral(" supporterOf=") + QString::number(context.supporterOf().size()));
    if (context.hasOwnWorkspace()) {
        co_await operatorPath(page, team, context);
    } else if (memberships.size() == 1) {
        co_await singleMemberPath(page, team, context);
    } else if (memberships.size() > 1) {
        co_await multiMemberPath(page, team, context);
    } else if (!context.supporterOf().isEmpty()) {
        debugPrint(lcAuth(), QStringLiteral("[PostAuthNav] Supporter going to supporter-home"));
        go(page, QStringLiteral("/supporter-home"));
    } else {
        go(page, QStringLiteral("/onboarding/walker"));
    }
}

QCoro::Task<void> PostAuthNavigation::operatorPath(QPointer<QObject> page,
                                                   QPointer<TeamContextViewModel> team,
                                                   SessionContext context)
{
    const auto& workspace = context.ownWorkspace();
    if (!workspace || !workspace->onboardingComplete()) {
        go(page, QStringLiteral("/onboarding/walker"));
        co_return;
    }
    const auto& memberships = context.teamMembershipsOrEmpty();
    if (!memberships.isEmpty() && team) {
        const std::optional<QString> last = co_await team->getLastLeaderId();
        if (!page || !team) {
            co_return;
        }
        if (const auto* found = findMembership(memberships, last)) {
            debugPrint(lcAuth(), QStringLiteral("[PostAuthNav] Operator restoring team context: ") +
                                     found->leaderName());
            const SessionTeamMembership chosen = *found;
            co_await team->setCurrentTeam(chosen.leaderId(), chosen);
            if (!page || !team) {
                co_return;
            }
        }
        team->setAvailableTeams(memberships);
    }
    debugPrint(lcAuth(), QStringLiteral("[PostAuthNav] Operator going to dashboard"));
    go(page, homeRoute());
}

QCoro::Task<void> PostAuthNavigation::singleMemberPath(QPointer<QObject> page,
                                                       QPointer<TeamContextViewModel> team,
                                                       SessionContext context)
{
    const auto& memberships = context.teamMembershipsOrEmpty();
    if (memberships.isEmpty()) {
        debugPrint(lcAuth(),
                   QStringLiteral("[PostAuthNav] ERROR: team member path but no memberships"));
        go(page, homeRoute());
        co_return;
    }
    const SessionTeamMembership only = memberships.first();
    debugPrint(lcAuth(),
               QStringLiteral("[PostAuthNav] Setting team context for: ") + only.leaderName());
    if (team) {
        co_await team->setCurrentTeam(only.leaderId(), only);
    }
    go(page, homeRoute());
}

QCoro::Task<void> PostAuthNavigation::multiMemberPath(QPointer<QObject> page,
                                                      QPointer<TeamContextViewModel> team,
                                                      SessionContext context)
{
    const auto& memberships = context.teamMembershipsOrEmpty();
    if (memberships.isEmpty()) {
        debugPrint(lcAuth(), QStringLiteral(
                                 "[PostAuthNav] ERROR: multi-team member path but no memberships"));
        go(page, homeRoute());
        co_return;
    }
    if (team) {
        const std::optional<QString> last = co_await team->getLastLeaderId();
        if (!page || !team) {
            co_return;
        }
        if (const auto* found = findMembership(memberships, last)) {
            debugPrint(lcAuth(),
                       QStringLiteral("[PostAuthNav] Restoring last team: ") + found->leaderName());
            const SessionTeamMembership chosen = *found;
            co_await team->setCurrentTeam(chosen.leaderId(), chosen);
            go(page, homeRoute());
            co_return;
        }
    }
    debugPrint(lcAuth(), QStringLiteral("[PostAuthNav] Showing team selector"));
    go(page, QStringLiteral("/team-selector"));
}
