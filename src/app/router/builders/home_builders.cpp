#include "app/router/builders/home_builders.h"

#include "models/session_team_membership.h"
#include "pages/landing/leader/ccc_page.h"
#include "pages/landing/leader/leader_profile_page.h"
#include "pages/landing/leader/mobile_setup_page.h"
#include "pages/desktop/desktop_home_page.h"
#include "pages/home/team_switching_page.h"
#include "pages/placeholder/route_args.h"
#include "repositories/onboarding_repository.h"
#include "services/app_wide/service_locator.h"
#include "services/net/dio_client.h"
#include "services/rest/analytics/analytics_service.h"
#include "services/rest/analytics/audit_service.h"
#include "services/rest/auth/auth_service.h"
#include "services/rest/knowledge/competitor_service.h"
#include "state/dashboard_config_view_model.h"
#include "state/home/desktop_home_controller.h"
#include "state/home/team_switching_controller.h"
#include "state/navigation_sink.h"
#include "state/profile/competitors_section_controller.h"
#include "state/role_based_navigation.h"
#include "state/root_state_holders.h"
#include "state/team_context_view_model.h"
#include "state/team_switching.h"
#include "state/session_context_cache.h"
#include "theme/app_icons.h"

using namespace Qt::Literals::StringLiterals;

namespace {
QString signedInUserId()
{
    const auto& user = ServiceLocator::instance().authService().currentUser();
    return user ? user->id() : QString();
}
} // namespace

CCCPage::Environment HomeBuilders::cccEnvironment()
{
    CCCPage::Environment environment;
    environment.loadConnectedPlatforms = [] { return AnalyticsService().getConnectedPlatforms(); };
    environment.loadLatestAudit = [] {
        return AuditService(DioClient::instance()).getLatestReport();
    };
    environment.resetOnboarding = []() -> QCoro::Task<void> {
        OnboardingRepository repository(DioClient::instance());
        co_await repository.reset();
    };
    environment.signOut = [](QString reason) {
        return ServiceLocator::instance().authService().signOut(std::move(reason));
    };
    environment.userId = &signedInUserId;
    return environment;
}

QWidget* buildDesktopHomePage(const RouterState& state)
{
    FloatingComposerSession* session = state.holders ? &state.holders->floatingComposer() : nullptr;
    return new DesktopHomePage({.controller = std::make_unique<DesktopHomeController>(session)});
}

QWidget* buildCCCPage(const RouterState& state)
{
    return new CCCPage(state.context, HomeBuilders::cccEnvironment());
}

QWidget* buildTeamSwitchingPage(const RouterState& state)
{
    TeamSwitchingController::Inputs inputs;
    inputs.target = RouteArgs::queryOr(state, u"target"_s, u"account"_s);
    if (const auto* membership = state.extraAs<SessionTeamMembership>()) {
        inputs.membership = *membership;
    }
    if (state.holders) {
        inputs.team = &state.holders->teamContext();
        inputs.resetDashboard =
            [config = QPointer<DashboardConfigViewModel>(&state.holders->dashboardConfig())] {
                if (config) {
                    config->reset();
                }
            };
    }
    inputs.auth = &ServiceLocator::instance().authService();
    inputs.flushTeamCaches = [] { return TeamSwitching::flushTeamCaches(); };
    inputs.homeRoute = [context = state.context] {
        return RoleBasedNavigation::getHomeRouteSync(context);
    };
    inputs.go = [](const QString& location) { NavigationSink::instance().go(location); };
    return new TeamSwitchingPage(
        {.controller = std::make_unique<TeamSwitchingController>(std::move(inputs))});
}

QWidget* buildMobileSetupPage(const RouterState& state)
{
    return new MobileSetupPage(
        state.context, [] { return ServiceLocator::instance().authService().currentUser(); });
}

QWidget* buildLeaderProfilePage(const RouterState& state)
{
    LeaderLanding::ProfilePage::Environment environment;
    environment.loadSession = [] {
        return SessionContextCache::getSessionContext(ServiceLocator::instance().authService());
    };
    environment.userId = &signedInUserId;
    environment.competitors = [] {
        return std::make_unique<CompetitorsSectionController>(
            CompetitorService(DioClient::instance()));
    };
    return new LeaderLanding::ProfilePage(state.context, std::move(environment));
}

QWidget* buildAutomationPage(const RouterState& state)
{
    return PlaceholderPage::area(u"Automation"_s, AppIcons::settings, state.fullPattern);
}
