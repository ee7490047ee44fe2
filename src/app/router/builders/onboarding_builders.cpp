#include "app/router/builders/onboarding_builders.h"

#include "data/persona_role.h"
#include "models/vertical_onboarding_state.h"
#include "pages/dev/onboarding_lab_page.h"
#include "pages/onboarding/onboarding_area_cards_page.h"
#include "pages/onboarding/onboarding_brand_kit_page.h"
#include "pages/onboarding/onboarding_choice_steps.h"
#include "pages/onboarding/onboarding_goals_page.h"
#include "pages/onboarding/onboarding_important_dates_page.h"
#include "pages/onboarding/onboarding_strategize_page.h"
#include "pages/onboarding/onboarding_subjects_page.h"
#include "pages/onboarding/onboarding_complete_page.h"
#include "pages/onboarding/onboarding_connect_page.h"
#include "pages/onboarding/onboarding_decisions_plan_page.h"
#include "pages/onboarding/onboarding_connection_plan_page.h"
#include "pages/onboarding/ai_consent_page.h"
#include "pages/onboarding/flow_choice_page.h"
#include "pages/onboarding/legacy_onboarding_page.h"
#include "pages/onboarding/legacy_onboarding_summary_page.h"
#include "pages/onboarding/module_picker_page.h"
#include "pages/onboarding/onboarding_persona_pick_page.h"
#include "pages/onboarding/onboarding_qa_test_page.h"
#include "pages/onboarding/onboarding_research_page.h"
#include "pages/onboarding/onboarding_vertical_qa_page.h"
#include "pages/onboarding/onboarding_plan_sheet_page.h"
#include "pages/onboarding/onboarding_review_plan_page.h"
#include "pages/onboarding/onboarding_rules_plan_page.h"
#include "pages/onboarding/onboarding_tracking_plan_page.h"
#include "pages/onboarding/onboarding_walker_page.h"
#include "pages/onboarding/onboarding_watch_plan_page.h"
#include "pages/onboarding/vertical_onboarding_flow.h"
#include "pages/placeholder/route_args.h"
#include "services/rest/chat/file_upload_service.h"
#include "services/rest/connections/oauth_connection_service.h"
#include "services/app_wide/service_locator.h"
#include "services/app_wide/ui_bridge.h"
#include "services/net/dio_client.h"
#include "services/net/onboarding_http_override.h"
#include "services/rest/auth/auth_service.h"
#include "services/rest/onboarding/onboarding_strategize_api.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "services/streams/speech_service.h"
#include "repositories/onboarding_repository.h"
#include "state/role_based_navigation.h"
#include "state/navigation_sink.h"
#include "state/onboarding/accounts_to_read_controller.h"
#include "state/onboarding/onboarding_flavor_lines.h"
#include "state/onboarding/onboarding_lab_controller.h"
#include "state/root_state_holders.h"
#include "state/scope_context_view_model.h"
#include "state/team_context_view_model.h"
#include "state/vertical_onboarding_provider.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {
// The text under `key` of a QVariantMap extra, or `fallback`.
QString textOf(const RouterState& state, const QString& key, const QString& fallback)
{
    const auto* map = state.extraAs<QVariantMap>();
    if (!map) {
        return fallback;
    }
    const QVariant value = map->value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : fallback;
}

// The entry screens leave by replacing the route one turn after they asked: the page that asks
// is destroyed by the navigation.
void entryGo(const QString& route)
{
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [route] { NavigationSink::instance().go(route); });
}

VerticalOnboardingPageParams verticalParams(const RouterState& state)
{
    VerticalOnboardingPageParams params;
    params.go = entryGo;
    params.client = &DioClient::instance();
    if (state.holders) {
        params.provider = &state.holders->verticalOnboarding();
        params.theme = &state.holders->theme();
    }
    return params;
}
} // namespace

namespace {
// The signed-in user's name for the onboarding strip's greeting; empty when none is known.
QString currentUserName()
{
    if (const auto& user = ServiceLocator::instance().authService().currentUser()) {
        return user->name().value_or(QString());
    }
    return {};
}

// What every step's controller is made with: where the page was opened, the onboarding client
// (the demonstration's while one runs) and the user's name for the strip.
OnboardingStepController::Inputs stepInputs(const RouterState& state)
{
    OnboardingStepController::Inputs inputs;
    inputs.path = state.path;
    inputs.client = &OnboardingHttpOverride::clientOrShared();
    inputs.accountClient = &DioClient::instance();
    inputs.userName = currentUserName();
    return inputs;
}

// A plan step with its controller: how to leave, the theme toggle and the controller.
template <class Page>
typename Page::Params controlledStepParams(const RouterState& state, OnboardingNavigate navigate)
{
    typename Page::Params params;
    params.go = [navigate](const QString& route) {
        if (navigate) {
            navigate(route, {});
        }
    };
    if (state.holders) {
        params.theme = &state.holders->theme();
    }
    using Controller = typename decltype(params.controller)::element_type;
    params.controller = std::make_unique<Controller>(stepInputs(state));
    return params;
}

// A step that leaves the way the entry screens do, with its controller.
template <class Page> typename Page::Params entryStepParams(const RouterState& state)
{
    typename Page::Params params;
    params.go = entryGo;
    if (state.holders) {
        params.theme = &state.holders->theme();
    }
    using Controller = typename decltype(params.controller)::element_type;
    params.controller = std::make_unique<Controller>(stepInputs(state));
    return params;
}
} // namespace

QWidget* buildOnboardingPage(const RouterState& state)
{
    const NavigationContext context = state.context;
    LegacyOnboardingController::Inputs inputs;
    inputs.repository = std::make_shared<OnboardingRepository>(DioClient::instance());
    inputs.windowHome = [context] { return RoleBasedNavigation::homeForBreakpoint(context); };
    return new OnboardingPage(
        {.controller = std::make_unique<LegacyOnboardingController>(std::move(inputs))});
}

QWidget* buildOnboardingSummaryPage(const RouterState& state)
{
    const NavigationContext context = state.context;
    LegacyOnboardingSummaryController::Inputs inputs;
    inputs.repository = std::make_shared<OnboardingRepository>(DioClient::instance());
    inputs.homeRoute = [context] { return RoleBasedNavigation::getHomeRoute(context); };
    OnboardingSummaryPage::Environment environment;
    environment.controller = std::make_unique<LegacyOnboardingSummaryController>(std::move(inputs));
    return new OnboardingSummaryPage(std::move(environment));
}

QWidget* buildOnboardingQATestPage(const RouterState& state)
{
    OnboardingQATestPage::Params params;
    params.stepId = RouteArgs::queryOr(state, u"stepId"_s, u"research"_s);
    params.substepId = RouteArgs::queryOr(state, u"substepId"_s, u"personal_background"_s);
    return new OnboardingQATestPage(std::move(params));
}

QWidget* buildFlowChoicePage(const RouterState& state)
{
    FlowChoicePage::Params params;
    params.intended = state.queryOr(u"intended"_s);
    params.go = entryGo;
    if (state.holders) {
        params.provider = &state.holders->verticalOnboarding();
        params.theme = &state.holders->theme();
    }
    return new FlowChoicePage(std::move(params));
}

QWidget* buildVerticalOnboardingFlow(const RouterState& state)
{
    return new VerticalOnboardingFlow(verticalParams(state));
}

QWidget* buildOnboardingReadyPage(const RouterState& state)
{
    return new OnboardingReadyPage(verticalParams(state));
}

QWidget* buildOnboardingStubLandingPage(const RouterState& state)
{
    return new StubLandingPage(verticalParams(state));
}

QWidget* buildOnboardingVerticalQAPage(const RouterState& state)
{
    OnboardingVerticalQAPage::Params params;
    params.go = entryGo;
    if (state.holders) {
        params.theme = &state.holders->theme();
    }
    return new OnboardingVerticalQAPage(std::move(params));
}

QWidget* buildOnboardingResearchInterviewPage(const RouterState& state)
{
    OnboardingVerticalQAPage::Params params;
    params.stepId = textOf(state, u"stepId"_s, u"research"_s);
    params.substepId = textOf(state, u"substepId"_s, u"personal_background"_s);
    params.returnTo = textOf(state, u"returnTo"_s, u"/onboarding/walker"_s);
    params.go = entryGo;
    if (state.holders) {
        params.theme = &state.holders->theme();
    }
    return new OnboardingVerticalQAPage(std::move(params));
}

QWidget* buildAiConsentPage(const RouterState& state)
{
    AiConsentPage::Params params;
    params.showDecision = true;
    params.inOnboardingFrame = true;
    params.privacyPolicyUrl = AiConsentPage::defaultPrivacyPolicyUrl();
    params.openExternal = [](const QUrl& url) { return UiBridge::instance().openExternal(url); };
    AiConsentController::Inputs inputs;
    inputs.auth = &ServiceLocator::instance().authService();
    params.context = state.context;
    params.go = entryGo;
    if (state.holders) {
        inputs.team = &state.holders->teamContext();
        params.theme = &state.holders->theme();
    }
    params.controller = std::make_unique<AiConsentController>(std::move(inputs));
    return new AiConsentPage(std::move(params));
}

QWidget* buildOnboardingPersonaPickPage(const RouterState& state)
{
    OnboardingPersonaPickPage::Params params;
    params.go = entryGo;
    params.profileClient = &DioClient::instance();
    params.dictation.start = []() -> QCoro::Task<bool> {
        SpeechService& speech = SpeechService::instance();
        co_await speech.initialize();
        co_return co_await speech.startConversation();
    };
    params.dictation.stop = [] { return SpeechService::instance().stopConversation(); };
    params.accountsToRead = AccountsToReadController::overService();
    if (state.holders) {
        params.provider = &state.holders->verticalOnboarding();
        params.theme = &state.holders->theme();
    }
    params.controller = std::make_unique<PersonaPickController>(
        PersonaPickController::Inputs{params.provider, nullptr, params.profileClient});
    return new OnboardingPersonaPickPage(std::move(params));
}

QWidget* buildModulePickerPage(const RouterState& state)
{
    ModulePickerPage::Params params;
    params.go = entryGo;
    params.client = &DioClient::instance();
    params.userName = currentUserName();
    if (state.holders) {
        params.theme = &state.holders->theme();
    }
    return new ModulePickerPage(std::move(params));
}

QWidget* buildTeamInvitesPage(const RouterState& state)
{
    TeamInvitesPage::Params params;
    params.go = entryGo;
    if (state.holders) {
        params.theme = &state.holders->theme();
    }
    return new TeamInvitesPage(std::move(params));
}

QWidget* buildOnboardingWalkerPage(const RouterState& state, OnboardingNavigate navigate)
{
    OnboardingWalkerPage::Params params;
    params.go = [navigate](const QString& route) {
        if (navigate) {
            navigate(route, {});
        }
    };
    params.finish = [navigate](const std::optional<WalkerCompletion>& completion) {
        if (!navigate) {
            return;
        }
        std::any extra;
        if (completion) {
            extra = *completion;
        }
        navigate(u"/onboarding/complete"_s, std::move(extra));
    };
    params.controller = std::make_unique<WalkerController>(WalkerController::Inputs{
        std::make_shared<const OnboardingWalkerApi>(OnboardingHttpOverride::clientOrShared())});
    params.substepCalls.upload = FileUploadService::upload();
    params.substepCalls.fetchConnections = [] {
        return OAuthConnectionService::fetchConnections();
    };
    if (state.holders) {
        params.role = OnboardingFlavorLines::pickedRole(
            state.holders->verticalOnboarding().state().selection(u"role"_s));
        params.theme = &state.holders->theme();
    }
    return new OnboardingWalkerPage(std::move(params));
}

QWidget* buildOnboardingResearchPage(const RouterState& state, OnboardingNavigate navigate)
{
    OnboardingResearchPage::Params params;
    params.navigate = [navigate](const QString& route, std::any extra) {
        if (navigate) {
            navigate(route, std::move(extra));
        }
    };
    if (state.holders) {
        params.roleId = state.holders->verticalOnboarding().state().selection(u"role"_s);
        params.theme = &state.holders->theme();
        QPointer<ScopeContextViewModel> scope(&state.holders->scopeContext());
        params.addOperates = [scope](std::optional<QString> canonicalId,
                                     std::optional<QString> category,
                                     std::optional<QString> name) -> QCoro::Task<void> {
            if (!scope) {
                throw std::runtime_error("the scope holder is gone");
            }
            QCoro::Task<Subject> adding =
                scope->addOperates(std::move(canonicalId), std::move(category), std::move(name));
            (void)co_await std::move(adding);
        };
    }
    params.controller = std::make_unique<ResearchController>(ResearchController::Inputs{
        std::make_shared<const OnboardingWalkerApi>(OnboardingHttpOverride::clientOrShared())});
    return new OnboardingResearchPage(std::move(params));
}

QWidget* buildOnboardingConnectPage(const RouterState& state)
{
    OnboardingConnectPage::Params params;
    params.go = entryGo;
    ConnectController::Inputs inputs;
    static_cast<OnboardingStepController::Inputs&>(inputs) = stepInputs(state);
    if (state.holders) {
        params.theme = &state.holders->theme();
        inputs.provider = &state.holders->verticalOnboarding();
    }
    params.controller = std::make_unique<ConnectController>(std::move(inputs));
    return new OnboardingConnectPage(std::move(params));
}

QWidget* buildOnboardingAchievementPage(const RouterState& state)
{
    return new OnboardingAchievementPage(entryStepParams<OnboardingAchievementPage>(state));
}

QWidget* buildOnboardingConditionalConnectPage(const RouterState& state)
{
    return new OnboardingConditionalConnectPage(
        entryStepParams<OnboardingConditionalConnectPage>(state));
}

QWidget* buildOnboardingFootprintPage(const RouterState& state)
{
    return new OnboardingFootprintPage(entryStepParams<OnboardingFootprintPage>(state));
}

QWidget* buildOnboardingSubjectsPage(const RouterState& state)
{
    return new OnboardingSubjectsPage(entryStepParams<OnboardingSubjectsPage>(state));
}

QWidget* buildOnboardingCompetitorsPage(const RouterState& state)
{
    return new OnboardingCompetitorsPage(entryStepParams<OnboardingCompetitorsPage>(state));
}

QWidget* buildOnboardingImportantDatesPage(const RouterState& state)
{
    return new OnboardingImportantDatesPage(entryStepParams<OnboardingImportantDatesPage>(state));
}

QWidget* buildOnboardingGoalsPage(const RouterState& state)
{
    return new OnboardingGoalsPage(entryStepParams<OnboardingGoalsPage>(state));
}

QWidget* buildOnboardingStrategizePage(const RouterState& state)
{
    OnboardingStrategizePage::Params params;
    params.go = entryGo;
    params.client = &DioClient::instance();
    params.controller = std::make_unique<StrategizeController>(StrategizeController::Inputs{
        std::make_shared<const OnboardingStrategizeApi>(params.client)});
    params.userName = currentUserName();
    if (state.holders) {
        params.theme = &state.holders->theme();
    }
    return new OnboardingStrategizePage(std::move(params));
}

QWidget* buildOnboardingWatchPlanPage(const RouterState& state, OnboardingNavigate navigate)
{
    return new OnboardingWatchPlanPage(
        controlledStepParams<OnboardingWatchPlanPage>(state, std::move(navigate)));
}

QWidget* buildOnboardingConnectionPlanPage(const RouterState& state, OnboardingNavigate navigate)
{
    return new OnboardingConnectionPlanPage(
        controlledStepParams<OnboardingConnectionPlanPage>(state, std::move(navigate)));
}

QWidget* buildOnboardingPlanSheetPage(const RouterState& state, OnboardingNavigate navigate)
{
    return new OnboardingPlanSheetPage(
        controlledStepParams<OnboardingPlanSheetPage>(state, std::move(navigate)));
}

QWidget* buildOnboardingReviewPlanPage(const RouterState& state, OnboardingNavigate navigate)
{
    return new OnboardingReviewPlanPage(
        controlledStepParams<OnboardingReviewPlanPage>(state, std::move(navigate)));
}

QWidget* buildOnboardingRulesPlanPage(const RouterState& state, OnboardingNavigate navigate)
{
    return new OnboardingRulesPlanPage(
        controlledStepParams<OnboardingRulesPlanPage>(state, std::move(navigate)));
}

QWidget* buildOnboardingBrandKitPage(const RouterState& state)
{
    return new OnboardingBrandKitPage(entryStepParams<OnboardingBrandKitPage>(state));
}

QWidget* buildOnboardingAreaCardsPage(const RouterState& state, OnboardingNavigate navigate)
{
    return new OnboardingAreaCardsPage(
        controlledStepParams<OnboardingAreaCardsPage>(state, std::move(navigate)));
}

QWidget* buildOnboardingTrackingPlanPage(const RouterState& state, OnboardingNavigate navigate)
{
    return new OnboardingTrackingPlanPage(
        controlledStepParams<OnboardingTrackingPlanPage>(state, std::move(navigate)));
}

QWidget* buildOnboardingDecisionsPlanPage(const RouterState& state, OnboardingNavigate navigate)
{
    return new OnboardingDecisionsPlanPage(
        controlledStepParams<OnboardingDecisionsPlanPage>(state, std::move(navigate)));
}

QWidget* buildOnboardingCompletePage(const RouterState& state, OnboardingNavigate navigate)
{
    OnboardingCompletePage::Params params;
    if (const auto* completion = state.extraAs<WalkerCompletion>()) {
        params.completion = *completion;
    }
    params.go = [navigate](const QString& route) {
        if (navigate) {
            navigate(route, {});
        }
    };
    params.context = state.context;
    params.forgetSessionContext = [] {
        ServiceLocator::instance().authService().clearCachedSessionContext();
    };
    if (state.holders) {
        params.theme = &state.holders->theme();
    }
    return new OnboardingCompletePage(std::move(params));
}

QWidget* buildOnboardingLabPage(const RouterState& state)
{
    Q_UNUSED(state);
    OnboardingLabController::Inputs inputs;
    inputs.go = [](const QString& location) { NavigationSink::instance().go(location); };
    return new OnboardingLabPage({std::make_unique<OnboardingLabController>(std::move(inputs))});
}
