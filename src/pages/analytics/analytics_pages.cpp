#include "pages/analytics/analytics_pages.h"

#include "models/ad_campaign_metrics.h"
#include "pages/placeholder/route_args.h"

using namespace Qt::Literals::StringLiterals;

QWidget* buildAdsPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"AdsPage"_s);
}

QWidget* buildAdDetailPage(const RouterState& state)
{
    // The campaign's figures when the ads list opened it (shown by their campaign id); none for
    // a typed location or an extra of another type.
    const auto* metrics = state.extraAs<AdCampaignMetrics>();
    return RouteArgs::placeholder(
        state, u"AdDetailPage"_s,
        {{u"platform"_s, RouteArgs::path(state, u"platform"_s)},
         {u"campaignId"_s, RouteArgs::path(state, u"campaignId"_s)},
         {u"metrics"_s, metrics ? std::optional<QString>(metrics->id) : std::nullopt}});
}

QWidget* buildAnalyticsPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"AnalyticsPage"_s);
}

QWidget* buildCampaignsAnalyticsPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"CampaignsAnalyticsPage"_s);
}
