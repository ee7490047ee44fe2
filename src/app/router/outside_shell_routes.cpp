#include "app/router/route_table_parts.h"

#include "app/app_router.h"
#include "app/router/builders/supporter_builders.h"
#include "app/router/builders/auth_builders.h"
#include "app/router/builders/conversation_builders.h"
#include "app/router/builders/onboarding_builders.h"
#include "app/router/builders/studio_builders.h"
#include "app/router/format_editor_registry.h"

#include <QPointer>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace RouteTableParts {

namespace {

using T = RouteTransition;

// The sign-in page's help action opens the contact page on top of it.
QWidget* buildLogin(const RouterState& state)
{
    const QPointer<AppRouter> router(state.router);
    return buildLoginScreen(state, [router] {
        if (router) {
            router->push(u"/contact"_s);
        }
    });
}

// The onboarding pages leave by replacing the route, one turn after they asked: the page that
// asks is destroyed by the navigation.
OnboardingNavigate onboardingNavigate(const RouterState& state)
{
    const QPointer<AppRouter> router(state.router);
    return [router](const QString& location, std::any extra) {
        if (!router) {
            return;
        }
        QTimer::singleShot(0, router, [router, location, extra = std::move(extra)] {
            if (router) {
                router->go(location, extra);
            }
        });
    };
}

QWidget* buildWalker(const RouterState& state)
{
    return buildOnboardingWalkerPage(state, onboardingNavigate(state));
}

QWidget* buildResearch(const RouterState& state)
{
    return buildOnboardingResearchPage(state, onboardingNavigate(state));
}

QWidget* buildPlanSheets(const RouterState& state)
{
    return buildOnboardingPlanSheetPage(state, onboardingNavigate(state));
}

QWidget* buildReviewPlan(const RouterState& state)
{
    return buildOnboardingReviewPlanPage(state, onboardingNavigate(state));
}

QWidget* buildRulesPlan(const RouterState& state)
{
    return buildOnboardingRulesPlanPage(state, onboardingNavigate(state));
}

QWidget* buildAreaCards(const RouterState& state)
{
    return buildOnboardingAreaCardsPage(state, onboardingNavigate(state));
}

QWidget* buildTrackingPlan(const RouterState& state)
{
    return buildOnboardingTrackingPlanPage(state, onboardingNavigate(state));
}

QWidget* buildDecisionsPlan(const RouterState& state)
{
    return buildOnboardingDecisionsPlanPage(state, onboardingNavigate(state));
}

QWidget* buildWatchPlan(const RouterState& state)
{
    return buildOnboardingWatchPlanPage(state, onboardingNavigate(state));
}

QWidget* buildConnectionPlan(const RouterState& state)
{
    return buildOnboardingConnectionPlanPage(state, onboardingNavigate(state));
}

QWidget* buildComplete(const RouterState& state)
{
    return buildOnboardingCompletePage(state, onboardingNavigate(state));
}

} // namespace

std::vector<RouteEntry> fixedOutsideShellRoutes()
{
    std::vector<RouteEntry> routes;
    routes.push_back(page(u"/login"_s, buildLogin, std::nullopt));
    routes.push_back(page(u"/compact"_s, buildCompactAssistantPage, T::fade));
    routes.push_back(page(u"/collect-email"_s, buildCollectEmailPage, std::nullopt));
    routes.push_back(page(u"/contact"_s, buildContactUsPage, T::platformAware, Band::yes));
    routes.push_back(alias(u"/help"_s, u"/contact"_s));
    routes.push_back(page(u"/reset-password"_s, buildResetPasswordScreen, std::nullopt));
    routes.push_back(
        page(u"/support-join/:cardId"_s, buildSupportJoinPage, T::platformAware, Band::yes));
    routes.push_back(
        page(u"/support/join/:cardId"_s, buildSupportJoinPage, T::platformAware, Band::yes));
    routes.push_back(
        page(u"/support/enter"_s, buildSupportUrlEntryPage, T::platformAware, Band::yes));
    routes.push_back(
        page(u"/documents/deck/:fileId/editor"_s, buildDeckEditorPage, T::platformAware));
    routes.push_back(
        page(u"/documents/magazine/:fileId/editor"_s, buildMagazineEditorPage, T::platformAware));
    routes.push_back(
        page(u"/documents/image/:fileId/editor"_s, buildImageEditorPage, T::platformAware));
    routes.push_back(
        page(u"/documents/video/:fileId/editor"_s, buildVideoEditorPage, T::platformAware));
    routes.push_back(
        page(u"/documents/video/:fileId/compose"_s, buildVideoComposePage, T::platformAware));
    routes.push_back(
        page(u"/documents/video/:fileId/scenes"_s, buildVideoScenesPage, T::platformAware));
    return routes;
}

std::vector<RouteEntry> studioEditorRoutes()
{
    return FormatEditorRegistry::buildRoutes(buildStudioWorkspacePage);
}

std::vector<RouteEntry> onboardingOutsideShellRoutes()
{
    std::vector<RouteEntry> routes;
    routes.push_back(page(u"/post-auth-choice"_s, buildFlowChoicePage, T::fade));
    routes.push_back(page(u"/onboarding/vertical"_s, buildVerticalOnboardingFlow, T::fade));
    routes.push_back(page(u"/onboarding/vertical/ready"_s, buildOnboardingReadyPage, T::fade));
    routes.push_back(page(u"/onboarding/vertical/qa"_s, buildOnboardingVerticalQAPage, T::fade));
    routes.push_back(page(u"/onboarding/ai-consent"_s, buildAiConsentPage, T::fade));
    routes.push_back(alias(u"/onboarding/welcome"_s, u"/onboarding/persona-pick"_s));
    routes.push_back(page(u"/onboarding/persona-pick"_s, buildOnboardingPersonaPickPage, T::fade));
    routes.push_back(page(u"/onboarding/module-picker"_s, buildModulePickerPage, T::fade));
    routes.push_back(page(u"/onboarding/team-invites"_s, buildTeamInvitesPage, T::fade));
    routes.push_back(page(u"/onboarding/walker"_s, buildWalker, T::fade));
    routes.push_back(page(u"/onboarding/research"_s, buildResearch, T::fade));
    routes.push_back(
        page(u"/onboarding/research/interview"_s, buildOnboardingResearchInterviewPage, T::fade));
    routes.push_back(page(u"/onboarding/connect"_s, buildOnboardingConnectPage, T::fade));
    routes.push_back(
        page(u"/onboarding/achievement-proposal"_s, buildOnboardingAchievementPage, T::fade));
    routes.push_back(
        page(u"/onboarding/conditional-connect"_s, buildOnboardingConditionalConnectPage, T::fade));
    routes.push_back(page(u"/onboarding/footprint"_s, buildOnboardingFootprintPage, T::fade));
    routes.push_back(page(u"/onboarding/subjects"_s, buildOnboardingSubjectsPage, T::fade));
    routes.push_back(page(u"/onboarding/competitors"_s, buildOnboardingCompetitorsPage, T::fade));
    routes.push_back(
        page(u"/onboarding/important-dates"_s, buildOnboardingImportantDatesPage, T::fade));
    routes.push_back(page(u"/onboarding/goals"_s, buildOnboardingGoalsPage, T::fade));
    routes.push_back(page(u"/onboarding/strategize"_s, buildOnboardingStrategizePage, T::fade));
    routes.push_back(page(u"/onboarding/watch-plan"_s, buildWatchPlan, T::fade));
    routes.push_back(page(u"/onboarding/connection-plan"_s, buildConnectionPlan, T::fade));
    routes.push_back(page(u"/onboarding/plan-sheets"_s, buildPlanSheets, T::fade));
    routes.push_back(page(u"/onboarding/review-plan"_s, buildReviewPlan, T::fade));
    routes.push_back(page(u"/onboarding/rules-plan"_s, buildRulesPlan, T::fade));
    routes.push_back(page(u"/onboarding/brand-kit"_s, buildOnboardingBrandKitPage, T::fade));
    routes.push_back(page(u"/onboarding/area-cards"_s, buildAreaCards, T::fade));
    routes.push_back(page(u"/onboarding/tracking-plan"_s, buildTrackingPlan, T::fade));
    routes.push_back(page(u"/onboarding/decisions-plan"_s, buildDecisionsPlan, T::fade));
    routes.push_back(page(u"/onboarding/complete"_s, buildComplete, T::fade));
    routes.push_back(page(u"/landing/stub"_s, buildOnboardingStubLandingPage, T::fade));
    return routes;
}

} // namespace RouteTableParts
