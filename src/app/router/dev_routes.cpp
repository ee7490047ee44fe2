#include "app/router/route_table_parts.h"

#include "config/env_config.h"
#include "pages/dev/dev_pages.h"
#include "pages/onboarding/onboarding_pages.h"

using namespace Qt::Literals::StringLiterals;

namespace RouteTableParts {

namespace {

using T = RouteTransition;

RouteEntry devPage(const QString& path, RouteEntry::Builder builder, RouteTransition transition,
                   Band band = Band::no)
{
    return withRedirect(page(path, std::move(builder), transition, band), devRouteGate);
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
    // Every development page is closed in production (a demo workspace keeps the onboarding lab
    // and its siblings open for showing the set-up). The root location then leads home.
    std::vector<RouteEntry> routes;
    routes.push_back(
        devPage(u"/_dev/onboarding-lab"_s, buildOnboardingLabPage, T::fade, Band::yes));
    routes.push_back(devPage(u"/_dev/watch-plan"_s, buildOnboardingWatchPlanPage, T::fade));
    routes.push_back(
        devPage(u"/_dev/connection-plan"_s, buildOnboardingConnectionPlanPage, T::fade));
    routes.push_back(devPage(u"/_dev/plan-sheets"_s, buildOnboardingPlanSheetPage, T::fade));
    routes.push_back(devPage(u"/_dev/review-plan"_s, buildOnboardingReviewPlanPage, T::fade));
    routes.push_back(devPage(u"/_dev/rules-plan"_s, buildOnboardingRulesPlanPage, T::fade));
    routes.push_back(devPage(u"/_dev/brand-kit"_s, buildOnboardingBrandKitPage, T::fade));
    routes.push_back(
        devPage(u"/_dev/strategy-card"_s, buildStrategyCardGalleryPage, T::fade, Band::yes));
    routes.push_back(devPage(u"/debug/fcm"_s, buildFCMDebugPage, T::platformAware));
    return routes;
}

} // namespace RouteTableParts
