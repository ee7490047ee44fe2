#include "app/router/builders/ads_builders.h"

#include "pages/ads/ad_detail_page.h"
#include "pages/ads/ads_page.h"
#include "pages/analytics/campaigns_analytics_page.h"
#include "pages/placeholder/route_args.h"
#include "services/app_wide/ui_bridge.h"
#include "state/ads_view_model.h"
#include "state/navigation_sink.h"
#include "state/permission_utils.h"
#include "state/root_state_holders.h"
#include "state/router_state.h"

#include <any>

using namespace Qt::Literals::StringLiterals;

QWidget* buildAdsPage(const RouterState& state)
{
    RootStateHolders* holders = state.holders;
    if (!holders) {
        return RouteArgs::placeholder(state, u"AdsPage"_s);
    }
    const NavigationContext context = state.context;
    AdsPage::Environment environment;
    environment.controller = std::make_unique<AdsPageController>(holders->ads(), [context] {
        return PermissionUtils::hasPermission(context, u"ads_management"_s);
    });
    environment.screenContext = [holders]() -> ActiveScreenContext* {
        return &holders->activeScreenContext();
    };
    environment.open = [](const QString& location, const AdCampaignMetrics& campaign) {
        NavigationSink::instance().pushWithExtra(location, std::any(campaign));
    };
    environment.openExternal = [](const QUrl& address) {
        return UiBridge::instance().openExternal(address);
    };
    // Build-time settings, the same in every environment.
    environment.editorHosts = {QStringLiteral(KELD_META_ADS_URL),
                               QStringLiteral(KELD_GOOGLE_ADS_URL),
                               QStringLiteral(KELD_LINKEDIN_ADS_URL)};
    return new AdsPage(std::move(environment));
}

QWidget* buildAdDetailPage(const RouterState& state)
{
    // The record when the ads list opened it; none for a typed location or an extra of another
    // type.
    const auto* metrics = state.extraAs<AdCampaignMetrics>();
    AdDetailPage::Environment environment;
    environment.controller = std::make_unique<AdDetailController>(
        state.holders ? &state.holders->ads() : nullptr,
        RouteArgs::path(state, u"platform"_s).value_or(QString()),
        RouteArgs::path(state, u"campaignId"_s).value_or(QString()),
        metrics ? std::optional<AdCampaignMetrics>(*metrics) : std::nullopt);
    environment.openExternal = [](const QUrl& address) {
        return UiBridge::instance().openExternal(address);
    };
    return new AdDetailPage(std::move(environment));
}

QWidget* buildCampaignsAnalyticsPage(const RouterState& state)
{
    Q_UNUSED(state);
    return new CampaignsAnalyticsPage;
}
