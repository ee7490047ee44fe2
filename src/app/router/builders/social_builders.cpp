#include "app/router/builders/social_builders.h"

#include "pages/placeholder/route_args.h"
#include "pages/social/account_detail_page.h"
#include "pages/social/review_detail_page.h"
#include "pages/social/reviews_page.h"
#include "pages/social/social_analytics_page.h"
#include "services/app_wide/ui_bridge.h"
#include "state/permission_utils.h"
#include "pages/social/your_activity_page.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/navigation_sink.h"
#include "state/root_state_holders.h"
#include "state/router_state.h"
#include "theme/ui/shell/router_navigator.h"

#include <QPointer>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

QWidget* buildYourActivityPage(const RouterState&)
{
    YourActivityPage::Environment environment;
    environment.controller = std::make_unique<YourActivityController>();
    environment.open = [](const QString& location) { NavigationSink::instance().push(location); };
    return new YourActivityPage(std::move(environment));
}

QWidget* buildAccountDetailPage(const RouterState& state)
{
    const QString platform = RouteArgs::pathOr(state, u"platform"_s, QString());
    const QString accountId = RouteArgs::pathOr(state, u"platformUserId"_s, QString());
    AccountDetailPage::Environment environment;
    environment.controller = std::make_unique<AccountDetailController>(
        platform, accountId, RouteArgs::nonEmptyQuery(state, u"post"_s));
    environment.comments = std::make_unique<PostCommentsController>(platform, accountId);
    if (RootStateHolders* holders = state.holders) {
        QPointer<ArtifactPanelController> panel = &holders->artifactPanel();
        environment.openVideoInPanel = [panel](const QString& url) {
            if (panel) {
                panel->openVideo(url);
            }
        };
    }
    return new AccountDetailPage(std::move(environment));
}

QWidget* buildReviewsPage(const RouterState& state)
{
    RootStateHolders* holders = state.holders;
    ReviewsPage::Environment environment;
    environment.controller =
        std::make_unique<ReviewsListController>(holders ? &holders->scopeContext() : nullptr);
    environment.screenContext = [holders]() -> ActiveScreenContext* {
        return holders ? &holders->activeScreenContext() : nullptr;
    };
    environment.open = [](const QString& location) { NavigationSink::instance().push(location); };
    return new ReviewsPage(std::move(environment));
}

QWidget* buildReviewDetailPage(const RouterState& state)
{
    RootStateHolders* holders = state.holders;
    const NavigationContext context = state.context;
    ReviewDetailPage::Environment environment;
    environment.controller = std::make_unique<ReviewDetailController>(
        RouteArgs::pathOr(state, u"provider"_s, QString()),
        RouteArgs::pathOr(state, u"reviewId"_s, QString()),
        [context] { return PermissionUtils::hasPermission(context, u"reviews_manage"_s); });
    environment.screenContext = [holders]() -> ActiveScreenContext* {
        return holders ? &holders->activeScreenContext() : nullptr;
    };
    environment.path = state.path;
    environment.close = [](QWidget* page) {
        RouterNavigator* navigator = RouterNavigator::nearestOf(page);
        if (!navigator || !navigator->canPop()) {
            return false;
        }
        const QWidget* top = navigator->topWidget();
        if (top != page && !(top && top->isAncestorOf(page))) {
            return false;
        }
        navigator->pop();
        return true;
    };
    environment.openExternal = [](const QUrl& address) {
        return UiBridge::instance().openExternal(address);
    };
    return new ReviewDetailPage(std::move(environment));
}

QWidget* buildAnalyticsPage(const RouterState& state)
{
    RootStateHolders* holders = state.holders;
    AnalyticsPage::Environment environment;
    environment.model = std::make_unique<AnalyticsViewModel>();
    environment.screenContext = [holders]() -> ActiveScreenContext* {
        return holders ? &holders->activeScreenContext() : nullptr;
    };
    environment.path = state.path;
    return new AnalyticsPage(std::move(environment));
}
