#include "pages/home/home_pages.h"

#include "models/session_team_membership.h"
#include "pages/landing/leader/ccc_page.h"
#include "pages/landing/leader/mobile_setup_page.h"
#include "pages/placeholder/route_args.h"
#include "theme/app_icons.h"

using namespace Qt::Literals::StringLiterals;

namespace {
std::optional<QString> membershipOf(const RouterState& state)
{
    const auto* membership = state.extraAs<SessionTeamMembership>();
    return membership ? std::optional<QString>(membership->leaderId()) : std::nullopt;
}
} // namespace

QWidget* buildUnifiedHomePage(const RouterState& state)
{
    return RouteArgs::placeholder(
        state, u"UnifiedHomePage"_s,
        {{u"conversationId"_s, RouteArgs::query(state, u"conversationId"_s)},
         {u"from"_s, RouteArgs::query(state, u"from"_s)}});
}

QWidget* buildDesktopHomePage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"DesktopHomePage"_s);
}

QWidget* buildCCCPage(const RouterState& state)
{
    return new CCCPage(state.context);
}

QWidget* buildV2DashboardPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"V2DashboardPage"_s);
}

QWidget* buildLayoutDetailPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"LayoutDetailPage"_s,
                                  {{u"layoutId"_s, RouteArgs::path(state, u"layoutId"_s)},
                                   {u"subjectId"_s, RouteArgs::query(state, u"subjectId"_s)},
                                   {u"title"_s, RouteArgs::query(state, u"title"_s)}});
}

QWidget* buildTeamSwitchingPage(const RouterState& state)
{
    return RouteArgs::placeholder(
        state, u"TeamSwitchingPage"_s,
        {{u"target"_s, RouteArgs::queryOr(state, u"target"_s, u"account"_s)},
         {u"membership"_s, membershipOf(state)}});
}

QWidget* buildMobileSetupPage(const RouterState& state)
{
    return new MobileSetupPage(state.context);
}

QWidget* buildAutomationPage(const RouterState& state)
{
    PlaceholderPage* page = RouteArgs::placeholder(state, u"Automation"_s);
    page->setIcon(AppIcons::settings);
    return page;
}
