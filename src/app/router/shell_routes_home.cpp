#include "app/router/route_table_parts.h"

#include "app/app_router.h"
#include "pages/auth/team_selector_route_page.h"
#include "app/router/builders/conversation_builders.h"
#include "app/router/builders/home_builders.h"
#include "app/router/builders/inbox_builders.h"
#include "app/router/builders/social_builders.h"
#include "app/router/builders/office_builders.h"
#include "app/router/builders/onboarding_builders.h"
#include "app/router/builders/dashboard_builders.h"
#include "app/router/builders/settings_builders.h"
#include "services/app_wide/service_locator.h"
#include "services/rest/auth/auth_service.h"
#include "state/role_based_navigation.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace RouteTableParts {

namespace {

using T = RouteTransition;

// The desktop layout opens a conversation chosen by query in place of the desktop home; the
// narrow layouts give both to the unified home page.
QWidget* buildUnifiedHome(const RouterState& state)
{
    const std::optional<QString> conversationId = state.query(u"conversationId"_s);
    if (!isExpanded(state)) {
        return buildUnifiedHomePage(state);
    }
    if (!conversationId) {
        return inBand(buildDesktopHomePage(state));
    }
    return inBand(buildConversationDetailPageFor(state, *conversationId, state.query(u"from"_s)));
}

// One fetch of the session context decides between the team selector and the layout's home.
QWidget* buildTeamSelector(const RouterState& state)
{
    const QPointer<AppRouter> router(state.router);
    const NavigationContext context = state.context;
    return new TeamSelectorRoutePage(
        state, [] { return ServiceLocator::instance().authService().fetchSessionContext(); },
        [router, context] {
            if (router) {
                router->go(RoleBasedNavigation::homeForBreakpoint(context));
            }
        });
}

// "/dashboard" and "/scope" belong to the expanded layout; narrower windows go to their home.
// Only the route's own pattern redirects.
RouteEntry::Redirect layoutHomeRedirect(const QString& ownPattern)
{
    return [ownPattern](const RouterState& state) -> std::optional<QString> {
        if (state.fullPattern != ownPattern || isExpanded(state)) {
            return std::nullopt;
        }
        return RoleBasedNavigation::homeForBreakpoint(state.context);
    };
}

// The approval tab of the notifications moved to the approvals and amplify pages.
std::optional<QString> notificationsRedirect(const RouterState& state)
{
    if (state.query(u"tab"_s) != u"approval"_s) {
        return std::nullopt;
    }
    return state.query(u"filter"_s) == u"amplify"_s ? u"/amplify"_s : u"/approvals"_s;
}

} // namespace

std::vector<RouteEntry> homeShellRoutes()
{
    std::vector<RouteEntry> routes;
    // Home and dashboard.
    routes.push_back(withChildren(page(u"/unified-home"_s, buildUnifiedHome, std::nullopt),
                                  {page(u"profile"_s, buildLeaderProfilePage, T::slideFromLeft),
                                   page(u"ccc"_s, buildCCCPage, T::platformAware, Band::yes)}));
    routes.push_back(withRedirect(page(u"/dashboard"_s, buildV2DashboardPage, T::fade),
                                  layoutHomeRedirect(u"/dashboard"_s)));
    routes.push_back(withRedirect(page(u"/scope"_s, buildV2DashboardPage, T::fade, Band::yes),
                                  layoutHomeRedirect(u"/scope"_s)));
    routes.push_back(page(u"/insight/:layoutId"_s, buildLayoutDetailPage, T::platformAware));
    routes.push_back(page(u"/team-selector"_s, buildTeamSelector, std::nullopt));
    routes.push_back(page(u"/switching"_s, buildTeamSwitchingPage, std::nullopt));
    routes.push_back(page(u"/automation"_s, buildAutomationPage, T::fade, Band::yes));
    routes.push_back(page(u"/setup-hub"_s, buildMobileSetupPage, T::fade));
    routes.push_back(page(u"/delete-account"_s, buildAccountDeletionPage, T::platformAware));
    routes.push_back(page(u"/onboarding"_s, buildOnboardingPage, T::scale, Band::yes));
    routes.push_back(
        page(u"/onboarding/summary"_s, buildOnboardingSummaryPage, T::fade, Band::yes));
    // A page for trying the interview out: closed in production like the other development
    // routes, although the signed-out allow-list lets every "/onboarding" path through.
    routes.push_back(
        withRedirect(page(u"/onboarding/qa-test"_s, buildOnboardingQATestPage, T::fade, Band::yes),
                     devRouteGate));

    // Conversations, inbox and activity.
    routes.push_back(page(u"/conversation/:id"_s, buildConversationDetailPage, T::platformAware,
                          Band::yes, u"/conversation"_s));
    routes.push_back(
        page(u"/chat"_s, buildNewConversationPage, T::platformAware, Band::yes, u"/chat"_s));
    routes.push_back(page(u"/content"_s, buildContentPage, T::fade, Band::no, u"/content"_s));
    routes.push_back(page(u"/messaging"_s, buildMessagingPage, T::platformAware));
    routes.push_back(page(u"/messaging/:conversationId"_s, buildConversationMessagesPage,
                          T::platformAware, Band::yes));
    routes.push_back(page(u"/emails"_s, buildEmailsPage, T::platformAware));
    routes.push_back(page(u"/emails/:threadKey"_s, buildEmailThreadPage, T::platformAware));
    routes.push_back(page(u"/approvals"_s, buildApprovalsPage, T::platformAware));
    routes.push_back(page(u"/amplify"_s, buildAmplifyPage, T::platformAware));
    routes.push_back(withRedirect(page(u"/notifications"_s, buildNotificationsPage, T::fade),
                                  notificationsRedirect));
    routes.push_back(
        page(u"/pending-action/:id"_s, buildPendingActionDetailPage, T::platformAware));
    routes.push_back(page(u"/your-activity"_s, buildYourActivityPage, T::platformAware));
    routes.push_back(page(u"/your-activity/:platform/:platformUserId"_s, buildAccountDetailPage,
                          T::platformAware));
    routes.push_back(page(u"/broadcast/activity"_s, buildBroadcastActivityPage, T::platformAware));
    routes.push_back(
        page(u"/broadcast/saga/:sagaId"_s, buildBroadcastSagaDetailPage, T::platformAware));
    routes.push_back(page(u"/updates"_s, buildUpdatesPage, T::fade, Band::no, u"/updates"_s));
    routes.push_back(page(u"/updates/:id"_s, buildUpdateDetailByIdPage, T::platformAware, Band::no,
                          u"/updates"_s));

    // Office, team, calendar and cameras.
    routes.push_back(page(u"/tasks"_s, buildTasksPage, T::fade, Band::no, u"/tasks"_s));
    routes.push_back(page(u"/tasks/:id"_s, buildTaskDetailPage, T::fade, Band::no, u"/tasks"_s));
    routes.push_back(withChildren(page(u"/team"_s, buildTeamPage, T::fade, Band::no, u"/team"_s),
                                  {withChildren(page(u"member/:userId"_s, buildTeamMemberDetailPage,
                                                     T::platformAware, Band::no, u"/team"_s),
                                                {page(u"edit"_s, buildTeamMemberEditPage,
                                                      T::platformAware, Band::no, u"/team"_s)})}));
    routes.push_back(page(u"/calendar"_s, buildCalendarPage, T::fade, Band::no, u"/calendar"_s));
    routes.push_back(
        withChildren(page(u"/cameras"_s, buildCameraEnvironmentPage, T::platformAware),
                     {page(u":cameraId"_s, buildCameraEnvironmentPage, T::platformAware)}));
    return routes;
}

} // namespace RouteTableParts
