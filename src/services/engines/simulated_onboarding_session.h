#pragma once

#include "services/engines/simulated_onboarding_error.h"
#include "services/engines/simulated_onboarding_phases.h"

#include <QLatin1String>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct SimulatedOnboardingState;

// The in-memory stand-in for the service's onboarding API during a demonstration: which phases
// are visible and current, the sample data seeded for a persona, and everything committed along
// the way. Each operation answers the JSON the service would send and runs to its end at once.
// It never touches the network; only the simulated transport reaches it. UI thread only.
class SimulatedOnboardingSession final {
public:
    using Json = nlohmann::ordered_json;

    // Seeds the session for the profession type ("OTHER" and no persona set when none), with the
    // start index clamped into 0..the number of visible phases. Throws when the seed cannot be
    // applied.
    SimulatedOnboardingSession(std::optional<QString> professionType, int startPhaseIndex,
                               bool newFlow);
    // The same over a seed the caller gives instead of the profession type's.
    SimulatedOnboardingSession(std::optional<QString> professionType, int startPhaseIndex,
                               bool newFlow, const Json& seed);
    ~SimulatedOnboardingSession();
    SimulatedOnboardingSession(const SimulatedOnboardingSession&) = delete;
    SimulatedOnboardingSession& operator=(const SimulatedOnboardingSession&) = delete;

    [[nodiscard]] const QString& professionType() const;
    [[nodiscard]] bool personaSet() const;
    [[nodiscard]] bool newFlow() const;
    [[nodiscard]] int phaseIndex() const;
    [[nodiscard]] const std::vector<WalkerPhaseDef>& visiblePhases() const;
    [[nodiscard]] const WalkerPhaseDef* currentPhaseDef() const;

    void advance();
    bool goBack();
    void markIntroComplete();
    void setPersonaAndReseed(const QString& professionType);

    Json commitSubstep(const std::string& moduleId, const std::string& substepId, const Json& body);
    [[nodiscard]] Json generateSubstepJson(const std::string& moduleId,
                                           const std::string& substepId);
    [[nodiscard]] Json stateJson();
    [[nodiscard]] Json completeJson() const;
    [[nodiscard]] Json identityHintDataJson() const;
    [[nodiscard]] Json personaConnectionsJson() const;
    [[nodiscard]] Json researchSubstepsJson() const;
    [[nodiscard]] Json ingestionRowsJson() const;

    // The plans and their commits.
    [[nodiscard]] Json decisionsPlanJson() const;
    Json commitDecisionsPlan(const Json& body);
    [[nodiscard]] Json trackingPlanJson() const;
    Json commitTrackingPlan(const Json& body);
    [[nodiscard]] Json connectionPlanJson() const;
    Json ackConnectionPlan();
    [[nodiscard]] Json oauthConnectionsJson() const;
    [[nodiscard]] Json productConnectionsJson() const;
    [[nodiscard]] Json watchPlanJson() const;
    Json commitWatchPlan(const Json& rows);
    [[nodiscard]] Json planSheetsJson() const;
    Json approvePlanSheet(const std::string& sheetId, const Json& rows, const Json& questions);
    [[nodiscard]] Json rulesPlanJson() const;
    Json commitRulesPlan(const std::optional<Json>& flag, const std::optional<std::string>& judge,
                         const std::optional<Json>& skip);
    [[nodiscard]] Json reviewPlanJson() const;
    void updateReviewLine(const std::string& goalId, const std::string& cron);
    Json activateJson();
    Json brandKitAckJson(const std::optional<std::string>& brandKitId,
                         const std::optional<bool>& skipped);
    Json teamInvitesSaveJson(const Json& invites);
    [[nodiscard]] static Json selectLinkedInCompanyJson(const std::string& slug);

    // "2026-03-01T09:30:00.123Z" of the session's clock.
    [[nodiscard]] static std::string isoNow();

private:
    void applySeed(const Json& seed);
    [[nodiscard]] Json configDataFor(const std::string& moduleId);
    [[nodiscard]] Json footprintConfigInner() const;
    [[nodiscard]] Json competitorProposalsListInner() const;
    void prefillFootprintFromResearch();
    [[nodiscard]] bool hasCommittedResearch() const;
    [[nodiscard]] bool allResearchSubstepsDone() const;
    [[nodiscard]] int researchPhaseIndex() const;
    [[nodiscard]] int totalUnits() const;
    [[nodiscard]] int completedUnits() const;

    std::unique_ptr<SimulatedOnboardingState> d;
};
