#pragma once

#include "services/engines/simulated_onboarding_records.h"
#include "services/engines/simulated_onboarding_phases.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

// Everything one demonstration holds. Shared by the session's two source files only.
struct SimulatedOnboardingState {
    using Json = nlohmann::ordered_json;

    QString professionType;
    std::vector<WalkerPhaseDef> visiblePhases;
    bool personaSet = false;
    int phaseIndex = 0;
    bool newFlow = true;
    Json footprintLocations = Json::array();
    bool prefilled = false;
    std::optional<Json> operatesCandidates;
    Json subjects = Json::array();
    std::vector<std::string> connectedProviders;
    Json competitors = Json::array();
    Json importantDates = Json::array();
    std::vector<SimulatedOnboarding::Goal> goals;
    Json connectionPlanRows = Json::object();
    std::optional<std::string> connectionPlanAckedAt;
    Json watchSections = Json::array();
    std::optional<Json> committedWatchRows;
    std::optional<std::string> watchPlanCommittedAt;
    std::optional<std::string> firstActivatedAt;
    std::vector<SimulatedOnboarding::PlanSheet> planSheets;
    std::vector<SimulatedOnboarding::RulesFlagRow> rulesFlag;
    std::vector<SimulatedOnboarding::RulesSkipRow> rulesSkip;
    std::string rulesJudgeText;
    std::vector<std::string> rulesFloorLabels;
    std::optional<std::string> rulesCommittedAt;
    // Goal id to schedule, in the order first stored.
    Json reviewSchedules = Json::object();
    bool activated = false;
    std::optional<std::string> activatedAt;
    std::optional<std::string> brandKitSubmittedAt;
    bool brandKitSkipped = false;
    std::optional<std::string> brandKitId;
    Json invites = Json::array();
    Json personaConnections = Json::array();
    Json researchSubsteps = Json::array();
    // Research substep id to status, in seed order.
    Json researchSubstepStatus = Json::object();
    Json ingestionRows = Json::array();
    Json identityHint = Json::object();
    std::vector<SimulatedOnboarding::TrackingSection> trackingSections;
    Json trackingCatalog = Json::array();
    std::string trackingTimezoneLabel;
    std::string trackingTimezoneIana;
    std::optional<std::string> trackingCommittedAt;
    std::vector<SimulatedOnboarding::DecisionGroup> decisionGroups;
    std::string decisionsFloorLabel;
    std::vector<std::string> decisionsFloorItems;
    std::string decisionsJudgeText;
    std::optional<std::string> decisionsCommittedAt;
};
