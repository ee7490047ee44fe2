#include "app/router/route_table_parts.h"

#include "config/env_config.h"
#include "app/router/builders/dev_builders.h"
#include "app/router/builders/onboarding_builders.h"

using namespace Qt::Literals::StringLiterals;

namespace RouteTableParts {

namespace {

using T = RouteTransition;

// In production "/" whatever the workspace: the push diagnostics page makes the service send
// test pushes and check its own push credentials, and shows what the service answers about
// them; that is for developers, not for every signed-in user.
std::optional<QString> devRoutesPushDiagnosticsGate(const RouterState&)
{
    if (!EnvConfig::isProduction()) {
        return std::nullopt;
    }
    return u"/"_s;
}

// The plan steps under their preview paths never leave by themselves.
QWidget* devRoutesPlanSheets(const RouterState& state)
{
    return buildOnboardingPlanSheetPage(state, {});
}

QWidget* devRoutesReviewPlan(const RouterState& state)
{
    return buildOnboardingReviewPlanPage(state, {});
}

QWidget* devRoutesRulesPlan(const RouterState& state)
{
    return buildOnboardingRulesPlanPage(state, {});
}

QWidget* devRoutesWatchPlan(const RouterState& state)
{
    return buildOnboardingWatchPlanPage(state, {});
}

QWidget* devRoutesConnectionPlan(const RouterState& state)
{
    return buildOnboardingConnectionPlanPage(state, {});
}

} // namespace

std::optional<QString> devRouteGate(const RouterState& state)
{
    if (!EnvConfig::isProduction() || isActiveWorkspaceDemo(state)) {
        return std::nullopt;
    }
    return u"/"_s;
}

std::vector<RouteEntry> devShellRoutes()
{
    // Open to every signed-in user in every environment: the onboarding plan pages drawn inside
    // the shell (the same pages the onboarding shows) and the strategy card's sandbox, which
    // sends nothing. The onboarding lab is gated; the push diagnostics are closed in production.
    std::vector<RouteEntry> routes;
    routes.push_back(withRedirect(
        page(u"/_dev/onboarding-lab"_s, buildOnboardingLabPage, T::fade, Band::yes), devRouteGate));
    routes.push_back(page(u"/_dev/watch-plan"_s, devRoutesWatchPlan, T::fade));
    routes.push_back(page(u"/_dev/connection-plan"_s, devRoutesConnectionPlan, T::fade));
    routes.push_back(page(u"/_dev/plan-sheets"_s, devRoutesPlanSheets, T::fade));
    routes.push_back(page(u"/_dev/review-plan"_s, devRoutesReviewPlan, T::fade));
    routes.push_back(page(u"/_dev/rules-plan"_s, devRoutesRulesPlan, T::fade));
    routes.push_back(page(u"/_dev/brand-kit"_s, buildOnboardingBrandKitPage, T::fade));
    routes.push_back(
        page(u"/_dev/strategy-card"_s, buildStrategyCardGalleryPage, T::fade, Band::yes));
    routes.push_back(withRedirect(page(u"/debug/fcm"_s, buildFCMDebugPage, T::platformAware),
                                  devRoutesPushDiagnosticsGate));
    return routes;
}

} // namespace RouteTableParts
