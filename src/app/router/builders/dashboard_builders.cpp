#include "app/router/builders/dashboard_builders.h"

#include "pages/dashboard/layout_detail_page.h"
#include "pages/dashboard/v2_dashboard_page.h"
#include "pages/placeholder/route_args.h"
#include "pages/unified_home_page.h"
#include "services/app_wide/service_locator.h"
#include "services/rest/auth/auth_service.h"
#include "state/dashboard/home_card_requests.h"
#include "state/dashboard/layout_detail_controller.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/dashboard_config_view_model.h"
#include "state/floating_composer_session.h"
#include "state/home_conversation_loader.h"
#include "state/root_state_holders.h"
#include "state/router_state.h"
#include "state/scope_context_view_model.h"
#include "state/team_context_view_model.h"
#include "widgets/dashboard/dashboard_editing.h"

#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

// The edit surfaces' app-wide configuration and sources (the catalogue and the modules a
// provider serves).
void installEditingSources(RootStateHolders* holders)
{
    DashboardEditing::setAppConfig(&holders->dashboardConfig());
    DashboardEditing::setAppSources(
        []() -> QSet<QString> {
            try {
                return ServiceLocator::instance()
                    .widgetOrchestrator()
                    .registeredProviderModuleIds();
            } catch (const std::logic_error&) {
                return {};
            }
        },
        HomeCardRequests::overServices());
}

} // namespace

DashboardController::Services dashboardControllerServices(const RouterState& state)
{
    DashboardController::Services services;
    services.waitForEngine = [] { return ServiceLocator::instance().widgetOrchestratorAsync(); };
    services.engine = []() -> WidgetOrchestrator* {
        try {
            return &ServiceLocator::instance().widgetOrchestrator();
        } catch (const std::logic_error&) {
            return nullptr;
        }
    };
    if (RootStateHolders* holders = state.holders) {
        services.config = &holders->dashboardConfig();
        services.scope = &holders->scopeContext();
    }
    return services;
}

QWidget* buildV2DashboardPage(const RouterState& state)
{
    DashboardEnvironment environment;
    environment.controller = std::make_shared<DashboardController>(
        DashboardController::Surface::dashboard, dashboardControllerServices(state));
    environment.cachedSession = [] {
        return ServiceLocator::instance().authService().sessionContext();
    };
    environment.fetchSession = []() -> QCoro::Task<std::optional<SessionContext>> {
        co_return co_await ServiceLocator::instance().authService().fetchSessionContext();
    };
    if (RootStateHolders* holders = state.holders) {
        environment.team = &holders->teamContext();
        environment.scope = &holders->scopeContext();
        environment.config = &holders->dashboardConfig();
        environment.artifactPanel = &holders->artifactPanel();
        installEditingSources(holders);
    }
    return new V2DashboardPage(std::move(environment));
}

QWidget* buildUnifiedHomePage(const RouterState& state)
{
    UnifiedHomePage::Environment environment;
    environment.cachedSession = [] {
        return ServiceLocator::instance().authService().sessionContext();
    };
    environment.fetchSession = [] {
        return ServiceLocator::instance().authService().fetchSessionContext();
    };
    environment.home.controller = std::make_shared<DashboardController>(
        DashboardController::Surface::narrowHome, dashboardControllerServices(state));
    if (RouteArgs::query(state, u"conversationId"_s)) {
        environment.home.conversation = std::make_shared<HomeConversationLoader>();
    }
    environment.home.user = [] { return ServiceLocator::instance().authService().currentUser(); };
    environment.home.session = [] {
        return ServiceLocator::instance().authService().sessionContext();
    };
    if (RootStateHolders* holders = state.holders) {
        environment.team = &holders->teamContext();
        environment.home.config = &holders->dashboardConfig();
        environment.home.scope = &holders->scopeContext();
        environment.home.composer = &holders->floatingComposer();
        installEditingSources(holders);
    }
    return new UnifiedHomePage(RouteArgs::query(state, u"conversationId"_s),
                               RouteArgs::query(state, u"from"_s), std::move(environment));
}

QWidget* buildLayoutDetailPage(const RouterState& state)
{
    LayoutDetailPage::Environment environment;
    environment.controller = std::make_unique<LayoutDetailController>();
    auto* page = new LayoutDetailPage(RouteArgs::path(state, u"layoutId"_s).value_or(QString()),
                                      RouteArgs::query(state, u"subjectId"_s),
                                      RouteArgs::query(state, u"title"_s), std::move(environment));
    page->publishScreenContext(state);
    return page;
}
