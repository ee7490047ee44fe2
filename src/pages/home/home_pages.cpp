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

QWidget* buildDesktopHomePage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"DesktopHomePage"_s);
}

QWidget* buildCCCPage(const RouterState& state)
{
    return new CCCPage(state.context);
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
