#pragma once

#include <QString>

#include <any>
#include <functional>

class QWidget;
struct RouterState;

// Replaces the current route, carrying `extra` (empty for none). Called by pages after the frame
// in which they decided to leave.
using OnboardingNavigate = std::function<void(const QString& location, std::any extra)>;

// The onboarding pages, inside and outside the shell, and the onboarding lab. Each builder returns
// a new page for its route, with the controller it needs; the caller owns it. Until a real page
// lands its builder returns a PlaceholderPage titled with the class name.

// Shown in a band.
[[nodiscard]] QWidget* buildOnboardingPage(const RouterState& state);

// Shown in a band.
[[nodiscard]] QWidget* buildOnboardingSummaryPage(const RouterState& state);

// Shown in a band.
[[nodiscard]] QWidget* buildOnboardingQATestPage(const RouterState& state);

[[nodiscard]] QWidget* buildFlowChoicePage(const RouterState& state);

[[nodiscard]] QWidget* buildVerticalOnboardingFlow(const RouterState& state);

[[nodiscard]] QWidget* buildOnboardingReadyPage(const RouterState& state);

// "/landing/stub": the vertical onboarding's placeholder landing.
[[nodiscard]] QWidget* buildOnboardingStubLandingPage(const RouterState& state);

// The fixed interview of the vertical flow: no return location.
[[nodiscard]] QWidget* buildOnboardingVerticalQAPage(const RouterState& state);

// The research interview: its steps and return location come from the extra, a QVariantMap of
// text values; any other extra, and any value that is not text, reads as absent.
[[nodiscard]] QWidget* buildOnboardingResearchInterviewPage(const RouterState& state);

// The onboarding form: consent actions shown, inside the onboarding frame.
[[nodiscard]] QWidget* buildAiConsentPage(const RouterState& state);

[[nodiscard]] QWidget* buildOnboardingPersonaPickPage(const RouterState& state);

[[nodiscard]] QWidget* buildModulePickerPage(const RouterState& state);

[[nodiscard]] QWidget* buildTeamInvitesPage(const RouterState& state);

// The walker opens the completion page with a WalkerCompletion extra when the call succeeded.
[[nodiscard]] QWidget* buildOnboardingWalkerPage(const RouterState& state,
                                                 OnboardingNavigate navigate);

// Leaves through `navigate`; the interview gets its steps as a QVariantMap extra.
[[nodiscard]] QWidget* buildOnboardingResearchPage(const RouterState& state,
                                                   OnboardingNavigate navigate);

[[nodiscard]] QWidget* buildOnboardingConnectPage(const RouterState& state);

[[nodiscard]] QWidget* buildOnboardingAchievementPage(const RouterState& state);

[[nodiscard]] QWidget* buildOnboardingConditionalConnectPage(const RouterState& state);

[[nodiscard]] QWidget* buildOnboardingFootprintPage(const RouterState& state);

[[nodiscard]] QWidget* buildOnboardingSubjectsPage(const RouterState& state);

[[nodiscard]] QWidget* buildOnboardingCompetitorsPage(const RouterState& state);

[[nodiscard]] QWidget* buildOnboardingImportantDatesPage(const RouterState& state);

[[nodiscard]] QWidget* buildOnboardingGoalsPage(const RouterState& state);

[[nodiscard]] QWidget* buildOnboardingStrategizePage(const RouterState& state);

// Leaves through `navigate` (only under "/onboarding/"; the preview path stays).
[[nodiscard]] QWidget* buildOnboardingWatchPlanPage(const RouterState& state,
                                                    OnboardingNavigate navigate);

// Leaves through `navigate` (only under "/onboarding/"; the preview path stays).
[[nodiscard]] QWidget* buildOnboardingConnectionPlanPage(const RouterState& state,
                                                         OnboardingNavigate navigate);

// Leaves through `navigate` (only under "/onboarding/"; the preview path stays).
[[nodiscard]] QWidget* buildOnboardingPlanSheetPage(const RouterState& state,
                                                    OnboardingNavigate navigate);

// Leaves through `navigate` (only under "/onboarding/"; the preview path stays).
[[nodiscard]] QWidget* buildOnboardingReviewPlanPage(const RouterState& state,
                                                     OnboardingNavigate navigate);

// Leaves through `navigate` (only under "/onboarding/"; the preview path stays).
[[nodiscard]] QWidget* buildOnboardingRulesPlanPage(const RouterState& state,
                                                    OnboardingNavigate navigate);

[[nodiscard]] QWidget* buildOnboardingBrandKitPage(const RouterState& state);

// Leaves through `navigate`.
[[nodiscard]] QWidget* buildOnboardingAreaCardsPage(const RouterState& state,
                                                    OnboardingNavigate navigate);

// Leaves through `navigate`.
[[nodiscard]] QWidget* buildOnboardingTrackingPlanPage(const RouterState& state,
                                                       OnboardingNavigate navigate);

// Leaves through `navigate` (only under "/onboarding/").
[[nodiscard]] QWidget* buildOnboardingDecisionsPlanPage(const RouterState& state,
                                                        OnboardingNavigate navigate);

// The completion arrives as the extra (a WalkerCompletion); anything else means none.
[[nodiscard]] QWidget* buildOnboardingCompletePage(const RouterState& state,
                                                   OnboardingNavigate navigate);

// Shown in a band.
[[nodiscard]] QWidget* buildOnboardingLabPage(const RouterState& state);
