#include "services/engines/simulated_onboarding_session.h"

#include "data/onboarding_lab_fixtures/onboarding_demo_seeds.h"
#include "services/engines/simulated_onboarding_records.h"
#include "services/engines/simulated_onboarding_session_state.h"
#include "utils/clock.h"

#include <QSet>

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;
namespace SimOnb = SimulatedOnboarding;

namespace {

constexpr std::array<WalkerPhaseDef, 9> kNewFlowWalkerPhases = {{
    {"intro"_L1, "profile"_L1, "meta"_L1, "Tell me about yourself"_L1},
    {"connect"_L1, "connect"_L1, "meta"_L1, "Connect your accounts"_L1},
    {"research"_L1, "research"_L1, "research"_L1, "Your business playbook"_L1},
    {"goal-proposal"_L1, "pick"_L1, "meta"_L1, "What you want to achieve"_L1},
    {"tracking-plan"_L1, "commit"_L1, "meta"_L1, "Tracking tables"_L1},
    {"decisions-plan"_L1, "commit"_L1, "meta"_L1, "Decisions tables"_L1},
    {"brand-kit"_L1, "save"_L1, "meta"_L1, "Your brand kit"_L1},
    {"team-invites"_L1, "invites"_L1, "meta"_L1, "Invite your team"_L1},
    {"review-plan"_L1, "activate"_L1, "meta"_L1, "Your review rhythms"_L1},
}};

constexpr std::array<WalkerPhaseDef, 15> kClassicWalkerPhases = {{
    {"intro"_L1, "profile"_L1, "meta"_L1, "Tell me about yourself"_L1},
    {"subjects"_L1, "pick"_L1, "meta"_L1, "What I should watch for you"_L1},
    {"connect"_L1, "connect"_L1, "meta"_L1, "Connect your accounts"_L1},
    {"research"_L1, "research"_L1, "research"_L1, "What I found about you"_L1},
    {"footprint"_L1, "locations"_L1, "meta"_L1, "Where you operate"_L1, true},
    {"competitors"_L1, "confirm"_L1, "meta"_L1, "Confirm who you compete with"_L1},
    {"goal-proposal"_L1, "pick"_L1, "meta"_L1, "Pick your goals"_L1},
    {"connection-plan"_L1, "ack"_L1, "meta"_L1, "Accounts I will use"_L1},
    {"watch-plan"_L1, "commit"_L1, "meta"_L1, "What I will watch"_L1},
    {"important-dates"_L1, "confirm"_L1, "meta"_L1, "Dates worth tracking"_L1},
    {"plan-sheets"_L1, "approve"_L1, "meta"_L1, "Your plan sheets"_L1},
    {"rules-plan"_L1, "commit"_L1, "meta"_L1, "Rules I will follow"_L1},
    {"brand-kit"_L1, "save"_L1, "meta"_L1, "Your brand kit"_L1},
    {"team-invites"_L1, "invites"_L1, "meta"_L1, "Invite your team"_L1},
    {"review-plan"_L1, "activate"_L1, "meta"_L1, "Your review rhythms"_L1},
}};

constexpr int kFootprintMaxLocations = 8;
constexpr double kDerivedCandidateConfidence = 0.85;

std::string simulatedLatin(QLatin1String text)
{
    return std::string(text.data(), static_cast<std::size_t>(text.size()));
}

bool simulatedIsAt(const WalkerPhaseDef* phase, const char* moduleId)
{
    return phase && phase->moduleId == QLatin1String(moduleId);
}

// A label's hash for the id of a subject the user added: FNV-1a over its UTF-8, the same for
// equal labels in every run.
std::string simulatedLabelHash(const std::string& label)
{
    quint32 hash = 2166136261u;
    for (const unsigned char c : label) {
        hash ^= c;
        hash *= 16777619u;
    }
    return std::to_string(hash);
}

std::string simulatedTrimmed(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

// The research findings or null; anything else fails.
Json simulatedFindingsOf(const Json& substep)
{
    const Json* findings = SimOnb::valueAt(substep, "findings");
    if (!findings) {
        return nullptr;
    }
    if (!findings->is_string()) {
        SimOnb::typeError("\"findings\" must be text");
    }
    return *findings;
}

std::vector<std::string> simulatedCandidateTextsOf(const Json& substep)
{
    const Json* candidates = SimOnb::valueAt(substep, "candidates");
    if (!candidates) {
        return {};
    }
    if (!candidates->is_array()) {
        SimOnb::typeError("\"candidates\" must be a list");
    }
    return SimOnb::textEntries(*candidates);
}

// A list of texts the commit insists on when present.
std::vector<std::string> simulatedTextEntriesOfList(const Json& map, const char* key)
{
    const Json* value = SimOnb::valueAt(map, key);
    if (!value) {
        return {};
    }
    if (!value->is_array()) {
        SimOnb::typeError(std::string("\"") + key + "\" must be a list");
    }
    return SimOnb::textEntries(*value);
}

bool simulatedContainsText(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace

std::span<const WalkerPhaseDef> newFlowWalkerPhases()
{
    return kNewFlowWalkerPhases;
}

std::span<const WalkerPhaseDef> classicWalkerPhases()
{
    return kClassicWalkerPhases;
}

std::vector<WalkerPhaseDef> visibleWalkerPhasesFor(const QString& professionType, bool newFlow)
{
    const bool business = isBusinessPersona(professionType);
    std::vector<WalkerPhaseDef> visible;
    for (const auto& phase : newFlow ? newFlowWalkerPhases() : classicWalkerPhases()) {
        if (!phase.businessOnly || business) {
            visible.push_back(phase);
        }
    }
    return visible;
}

std::string SimulatedOnboardingSession::isoNow()
{
    return isoTimestampFromMicros(Clock::nowMicros()).toStdString();
}

SimulatedOnboardingSession::SimulatedOnboardingSession(std::optional<QString> professionType,
                                                       int startPhaseIndex, bool newFlow)
    : SimulatedOnboardingSession(professionType, startPhaseIndex, newFlow,
                                 fixtureFor(professionType ? *professionType : u"OTHER"_s))
{
}

SimulatedOnboardingSession::SimulatedOnboardingSession(std::optional<QString> professionType,
                                                       int startPhaseIndex, bool newFlow,
                                                       const Json& seed)
    : d(std::make_unique<SimulatedOnboardingState>())
{
    d->professionType = professionType ? *professionType : u"OTHER"_s;
    d->personaSet = professionType.has_value();
    d->newFlow = newFlow;
    d->visiblePhases = visibleWalkerPhasesFor(d->professionType, newFlow);
    d->phaseIndex = std::clamp(startPhaseIndex, 0, int(d->visiblePhases.size()));
    applySeed(seed);
}

SimulatedOnboardingSession::~SimulatedOnboardingSession() = default;

const QString& SimulatedOnboardingSession::professionType() const
{
    return d->professionType;
}

bool SimulatedOnboardingSession::personaSet() const
{
    return d->personaSet;
}

bool SimulatedOnboardingSession::newFlow() const
{
    return d->newFlow;
}

int SimulatedOnboardingSession::phaseIndex() const
{
    return d->phaseIndex;
}

const std::vector<WalkerPhaseDef>& SimulatedOnboardingSession::visiblePhases() const
{
    return d->visiblePhases;
}

const WalkerPhaseDef* SimulatedOnboardingSession::currentPhaseDef() const
{
    if (d->phaseIndex < 0 || d->phaseIndex >= int(d->visiblePhases.size())) {
        return nullptr;
    }
    return &d->visiblePhases[std::size_t(d->phaseIndex)];
}

void SimulatedOnboardingSession::applySeed(const Json& seed)
{
    d->footprintLocations = Json::array();
    d->prefilled = false;
    const Json* operates = SimOnb::valueAt(seed, "operatesCandidates");
    if (operates && operates->is_object()) {
        d->operatesCandidates = *operates;
    } else {
        const Json locations = SimOnb::requiredList(seed, "footprintLocations");
        if (locations.empty()) {
            d->operatesCandidates.reset();
        } else {
            Json candidates = Json::array();
            for (const auto& location : SimOnb::mapList(locations, "footprintLocations")) {
                candidates.push_back(
                    {{"name", location.contains("name") ? location["name"] : Json()},
                     {"confidence", kDerivedCandidateConfidence}});
            }
            d->operatesCandidates = Json{{"category_hint", "OTHER"},
                                         {"discovery_mode", "DISCOVERED"},
                                         {"candidates", std::move(candidates)}};
        }
    }
    d->subjects = SimOnb::mapList(SimOnb::requiredList(seed, "subjects"), "subjects");
    d->competitors = SimOnb::mapList(SimOnb::requiredList(seed, "competitors"), "competitors");
    d->importantDates =
        SimOnb::mapList(SimOnb::requiredList(seed, "importantDates"), "importantDates");
    d->goals.clear();
    for (const auto& goal : SimOnb::mapList(SimOnb::requiredList(seed, "goals"), "goals")) {
        d->goals.push_back(SimOnb::Goal::fromSeed(goal));
    }
    d->connectionPlanRows = SimOnb::requiredMap(seed, "connectionPlanRows");
    d->watchSections =
        SimOnb::mapList(SimOnb::requiredList(seed, "watchSections"), "watchSections");
    d->planSheets.clear();
    for (const auto& sheet :
         SimOnb::mapList(SimOnb::requiredList(seed, "planSheets"), "planSheets")) {
        d->planSheets.push_back(SimOnb::PlanSheet::fromSeed(sheet));
    }
    d->rulesFlag.clear();
    for (const auto& row : SimOnb::mapList(SimOnb::requiredList(seed, "rulesFlag"), "rulesFlag")) {
        d->rulesFlag.push_back(SimOnb::RulesFlagRow::fromSeed(row));
    }
    d->rulesSkip.clear();
    for (const auto& row : SimOnb::mapList(SimOnb::requiredList(seed, "rulesSkip"), "rulesSkip")) {
        d->rulesSkip.push_back(SimOnb::RulesSkipRow::fromSeed(row));
    }
    d->rulesJudgeText = SimOnb::requiredText(seed, "rulesJudgeText");
    d->rulesFloorLabels =
        SimOnb::textList(SimOnb::requiredList(seed, "rulesFloorLabels"), "rulesFloorLabels");
    d->personaConnections =
        SimOnb::mapList(SimOnb::requiredList(seed, "personaConnections"), "personaConnections");
    d->researchSubsteps =
        SimOnb::mapList(SimOnb::requiredList(seed, "researchSubsteps"), "researchSubsteps");
    d->researchSubstepStatus = Json::object();
    for (const auto& substep : d->researchSubsteps) {
        d->researchSubstepStatus[SimOnb::requiredText(substep, "id")] = "PENDING";
    }
    d->ingestionRows =
        SimOnb::mapList(SimOnb::requiredList(seed, "ingestionRows"), "ingestionRows");
    d->identityHint = SimOnb::requiredMap(seed, "identityHint");
    d->trackingSections.clear();
    for (const auto& section :
         SimOnb::mapList(SimOnb::requiredList(seed, "trackingSections"), "trackingSections")) {
        d->trackingSections.push_back(SimOnb::TrackingSection::fromSeed(section));
    }
    d->trackingCatalog =
        SimOnb::mapList(SimOnb::requiredList(seed, "trackingCatalog"), "trackingCatalog");
    d->trackingTimezoneLabel = SimOnb::textOr(seed, "trackingTimezoneLabel", "India");
    d->trackingTimezoneIana = SimOnb::textOr(seed, "trackingTimezoneIana", "Asia/Kolkata");
    d->trackingCommittedAt.reset();
    d->decisionGroups.clear();
    for (const auto& group :
         SimOnb::mapList(SimOnb::requiredList(seed, "decisionGroups"), "decisionGroups")) {
        d->decisionGroups.push_back(SimOnb::DecisionGroup::fromSeed(group));
    }
    d->decisionsFloorLabel = SimOnb::textOr(seed, "decisionsFloorLabel", "I will always");
    d->decisionsFloorItems =
        SimOnb::textList(SimOnb::listOr(seed, "decisionsFloorItems"), "decisionsFloorItems");
    d->decisionsJudgeText = SimOnb::textOr(seed, "decisionsJudgeText", {});
    d->decisionsCommittedAt.reset();
}

void SimulatedOnboardingSession::advance()
{
    if (d->phaseIndex < int(d->visiblePhases.size())) {
        ++d->phaseIndex;
    }
}

bool SimulatedOnboardingSession::goBack()
{
    if (d->phaseIndex < 1) {
        return false;
    }
    --d->phaseIndex;
    return true;
}

void SimulatedOnboardingSession::markIntroComplete()
{
    if (simulatedIsAt(currentPhaseDef(), "intro")) {
        advance();
    }
}

void SimulatedOnboardingSession::setPersonaAndReseed(const QString& professionType)
{
    if (d->personaSet) {
        return;
    }
    d->professionType = professionType;
    d->visiblePhases = visibleWalkerPhasesFor(professionType, d->newFlow);
    d->phaseIndex = std::clamp(d->phaseIndex, 0, int(d->visiblePhases.size()));
    applySeed(fixtureFor(professionType));
    d->personaSet = true;
}

int SimulatedOnboardingSession::researchPhaseIndex() const
{
    for (std::size_t i = 0; i < d->visiblePhases.size(); ++i) {
        if (d->visiblePhases[i].moduleId == "research"_L1) {
            return int(i);
        }
    }
    return -1;
}

int SimulatedOnboardingSession::totalUnits() const
{
    int total = 0;
    for (const auto& phase : d->visiblePhases) {
        total += phase.moduleId == "research"_L1 ? int(d->researchSubsteps.size()) : 1;
    }
    return total;
}

int SimulatedOnboardingSession::completedUnits() const
{
    const int upTo = std::clamp(d->phaseIndex, 0, int(d->visiblePhases.size()));
    int completed = 0;
    for (int i = 0; i < upTo; ++i) {
        completed += d->visiblePhases[std::size_t(i)].moduleId == "research"_L1
                         ? int(d->researchSubsteps.size())
                         : 1;
    }
    if (d->phaseIndex == researchPhaseIndex()) {
        for (const auto& status : d->researchSubstepStatus) {
            if (status.is_string() && SimOnb::isTerminalResearchStatus(status.get<std::string>())) {
                ++completed;
            }
        }
    }
    return completed;
}

bool SimulatedOnboardingSession::hasCommittedResearch() const
{
    for (const auto& status : d->researchSubstepStatus) {
        if (status != "PENDING") {
            return true;
        }
    }
    return false;
}

bool SimulatedOnboardingSession::allResearchSubstepsDone() const
{
    for (const auto& status : d->researchSubstepStatus) {
        if (!status.is_string() || !SimOnb::isTerminalResearchStatus(status.get<std::string>())) {
            return false;
        }
    }
    return true;
}

SimulatedOnboardingSession::Json SimulatedOnboardingSession::stateJson()
{
    Json state = Json::object();
    if (const WalkerPhaseDef* phase = currentPhaseDef()) {
        const std::string moduleId = simulatedLatin(phase->moduleId);
        Json config = {{"kind", simulatedLatin(phase->kind)},
                       {"substepId", simulatedLatin(phase->substepId)},
                       {"title", simulatedLatin(phase->title)},
                       {"answerType", "meta"}};
        Json extra = configDataFor(moduleId);
        for (auto& [key, value] : extra.items()) {
            config[key] = std::move(value);
        }
        state["currentSubstep"] = {{"moduleId", moduleId},
                                   {"substepId", simulatedLatin(phase->substepId)},
                                   {"kind", simulatedLatin(phase->kind)},
                                   {"answerType", "meta"},
                                   {"title", simulatedLatin(phase->title)},
                                   {"description", nullptr},
                                   {"config", std::move(config)}};
    } else {
        state["currentSubstep"] = nullptr;
    }
    state["progress"] = {{"completed", completedUnits()}, {"total", totalUnits()}};
    state["researchOutcome"] = "ok";
    Json statuses = Json::object();
    for (const auto& substep : d->researchSubsteps) {
        const std::string id = SimOnb::requiredText(substep, "id");
        const auto found = d->researchSubstepStatus.find(id);
        const std::string status = found != d->researchSubstepStatus.end() && found->is_string()
                                       ? found->get<std::string>()
                                       : std::string("PENDING");
        Json content = nullptr;
        if (SimOnb::isTerminalResearchStatus(status)) {
            const Json findings = simulatedFindingsOf(substep);
            content = findings.is_null()
                          ? Json(SimOnb::valueAt(substep, "title") ? substep["title"] : Json())
                          : findings;
        }
        statuses[id] = {{"status", status}, {"source", "cached"}, {"content", std::move(content)}};
    }
    state["researchStatuses"] = std::move(statuses);
    state["personaSet"] = d->personaSet;
    return state;
}

SimulatedOnboardingSession::Json
SimulatedOnboardingSession::configDataFor(const std::string& moduleId)
{
    Json data = Json::object();
    if (moduleId == "footprint") {
        data["footprintConfig"] = footprintConfigInner();
    } else if (moduleId == "subjects") {
        Json proposals = Json::array();
        for (const auto& subject : d->subjects) {
            const Json* category = SimOnb::valueAt(subject, "category");
            const Json* kind = SimOnb::valueAt(subject, "kind");
            proposals.push_back({{"id", subject.contains("id") ? subject["id"] : Json()},
                                 {"label", subject.contains("label") ? subject["label"] : Json()},
                                 {"category", category ? *category
                                              : kind   ? *kind
                                                       : Json("")},
                                 {"connectors", Json::array()}});
        }
        data["subjectProposals"] = std::move(proposals);
        data["allowCustom"] = true;
    } else if (moduleId == "connect") {
        data["connectedProviders"] = SimOnb::textsJson(d->connectedProviders);
    } else if (moduleId == "competitors") {
        data["competitorProposals"] = competitorProposalsListInner();
    } else if (moduleId == "research") {
        if (d->newFlow) {
            data["competitorProposals"] = competitorProposalsListInner();
            if (isBusinessPersona(d->professionType)) {
                prefillFootprintFromResearch();
                data["operatesCandidates"] = footprintConfigInner();
            }
        }
    } else if (moduleId == "important-dates") {
        Json proposals = Json::array();
        int position = 0;
        for (const auto& date : d->importantDates) {
            const Json* title = SimOnb::valueAt(date, "title");
            Json proposal = {{"id", date.contains("id") ? date["id"] : Json()},
                             {"title", title                    ? *title
                                       : date.contains("label") ? date["label"]
                                                                : Json()},
                             {"date", date.contains("date") ? date["date"] : Json()},
                             {"category", SimOnb::valueAt(date, "category") ? date["category"]
                                                                            : Json("milestone")},
                             {"recurrence", SimOnb::valueAt(date, "recurrence") ? date["recurrence"]
                                                                                : Json("one-time")},
                             {"priority", SimOnb::valueAt(date, "priority") ? date["priority"]
                                          : position == 0                   ? Json("high")
                                                                            : Json("medium")}};
            if (SimOnb::valueAt(date, "notes")) {
                proposal["notes"] = date["notes"];
            }
            proposals.push_back(std::move(proposal));
            ++position;
        }
        data["importantDateProposals"] = std::move(proposals);
    } else if (moduleId == "goal-proposal") {
        data["answerType"] = "goal-proposal";
        data["goalGroups"] = Json::array();
        Json ungrouped = Json::array();
        for (const auto& goal : d->goals) {
            ungrouped.push_back({{"title", goal.title},
                                 {"nl_intent", goal.nlIntent},
                                 {"metric", goal.metric},
                                 {"confidence", 0.8},
                                 {"rationale", goal.rationale}});
        }
        data["ungrouped"] = std::move(ungrouped);
        data["allowCustom"] = true;
    }
    return data;
}

SimulatedOnboardingSession::Json SimulatedOnboardingSession::footprintConfigInner() const
{
    std::size_t candidates = 0;
    if (d->operatesCandidates) {
        const Json* list = SimOnb::valueAt(*d->operatesCandidates, "candidates");
        if (list && list->is_array()) {
            candidates = list->size();
        }
    }
    const bool userGiven = !d->footprintLocations.empty() && !d->prefilled;
    return {{"locations", d->footprintLocations},
            {"maxLocations", kFootprintMaxLocations},
            {"description", ""},
            {"prefilled", d->prefilled},
            {"singleLocationLikely", candidates > 1 ? false : !userGiven}};
}

SimulatedOnboardingSession::Json SimulatedOnboardingSession::competitorProposalsListInner() const
{
    Json proposals = Json::array();
    for (const auto& competitor : d->competitors) {
        Json platforms = Json::array();
        const Json* handle = SimOnb::valueAt(competitor, "handle");
        if (handle && handle->is_string() && !handle->get<std::string>().empty()) {
            std::string text = handle->get<std::string>();
            if (const auto at = text.find('@'); at != std::string::npos) {
                text.erase(at, 1);
            }
            platforms.push_back({{"platform", "twitter"}, {"handle", text}});
        }
        proposals.push_back(
            {{"id", competitor.contains("id") ? competitor["id"] : Json()},
             {"name", competitor.contains("name") ? competitor["name"] : Json()},
             {"angle", SimOnb::valueAt(competitor, "angle") ? competitor["angle"] : Json("")},
             {"platforms", std::move(platforms)},
             {"website", competitor.contains("website") ? competitor["website"] : Json()}});
    }
    return proposals;
}

void SimulatedOnboardingSession::prefillFootprintFromResearch()
{
    if (!isBusinessPersona(d->professionType) || !d->footprintLocations.empty() ||
        !d->operatesCandidates) {
        return;
    }
    const Json* mode = SimOnb::valueAt(*d->operatesCandidates, "discovery_mode");
    if (mode && *mode != "DISCOVERED") {
        return;
    }
    const Json* candidates = SimOnb::valueAt(*d->operatesCandidates, "candidates");
    if (!candidates || !candidates->is_array()) {
        return;
    }
    Json taken = Json::array();
    QSet<QString> seen;
    for (const auto& candidate : *candidates) {
        if (int(taken.size()) >= kFootprintMaxLocations) {
            break;
        }
        if (!candidate.is_object()) {
            continue;
        }
        const Json* name = SimOnb::valueAt(candidate, "name");
        if (!name || !name->is_string()) {
            continue;
        }
        const QString trimmedName = QString::fromStdString(name->get<std::string>()).trimmed();
        if (trimmedName.isEmpty() || seen.contains(trimmedName.toLower())) {
            continue;
        }
        seen.insert(trimmedName.toLower());
        taken.push_back({{"name", trimmedName.toStdString()}});
    }
    if (!taken.empty()) {
        d->footprintLocations = std::move(taken);
        d->prefilled = true;
    }
}

SimulatedOnboardingSession::Json
SimulatedOnboardingSession::generateSubstepJson(const std::string& moduleId,
                                                const std::string& substepId)
{
    if (moduleId != "research") {
        return {{"candidates", Json::array()},
                {"pamperingHooks", Json::array()},
                {"summary", "Nothing new to confirm here. This already reflects what I found."},
                {"extractedData", nullptr},
                {"operatesCandidates", nullptr},
                {"source", "cached"},
                {"autoSkipped", false}};
    }
    Json substep = Json::object();
    for (const auto& entry : d->researchSubsteps) {
        if (SimOnb::valueAt(entry, "id") && entry["id"] == substepId) {
            substep = entry;
            break;
        }
    }
    const std::vector<std::string> texts = simulatedCandidateTextsOf(substep);
    const bool first = !d->researchSubsteps.empty() &&
                       SimOnb::valueAt(d->researchSubsteps.front(), "id") &&
                       d->researchSubsteps.front()["id"] == substepId;
    Json candidates = Json::array();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        candidates.push_back({{"id", "candidate-" + substepId + "-" + std::to_string(i)},
                              {"label", texts[i]},
                              {"value", texts[i]},
                              {"source", "preflight"},
                              {"confidence", 0.85}});
    }
    const bool withOperates =
        !isBusinessPersona(d->professionType) && first && d->operatesCandidates.has_value();
    return {{"candidates", std::move(candidates)},
            {"pamperingHooks", Json::array()},
            {"summary", simulatedFindingsOf(substep)},
            {"extractedData", nullptr},
            {"operatesCandidates", withOperates ? *d->operatesCandidates : Json()},
            {"source", texts.empty() ? "catalog-defaults" : "preflight"},
            {"autoSkipped", false}};
}

SimulatedOnboardingSession::Json
SimulatedOnboardingSession::commitSubstep(const std::string& moduleId, const std::string& substepId,
                                          const Json& body)
{
    Json edited = Json::object();
    if (const Json* outputs = SimOnb::valueAt(body, "editedOutputs")) {
        if (!outputs->is_object()) {
            SimOnb::typeError("\"editedOutputs\" must be a map");
        }
        edited = *outputs;
    }
    const bool skipped = SimOnb::valueAt(edited, "skipped") && edited["skipped"] == true;
    if (moduleId == "footprint") {
        if (const Json* locations = SimOnb::valueAt(edited, "locations");
            locations && locations->is_array()) {
            d->footprintLocations = SimOnb::mapEntries(*locations);
        }
        d->prefilled = false;
    } else if (moduleId == "subjects") {
        if (!skipped) {
            const auto picks = simulatedTextEntriesOfList(edited, "picks");
            const auto custom = simulatedTextEntriesOfList(edited, "custom");
            Json kept = Json::array();
            for (const auto& subject : d->subjects) {
                const Json* id = SimOnb::valueAt(subject, "id");
                if (id && id->is_string() && simulatedContainsText(picks, id->get<std::string>())) {
                    kept.push_back(subject);
                }
            }
            for (std::size_t i = 0; i < custom.size(); ++i) {
                kept.push_back(
                    {{"id", "custom-" + std::to_string(i) + "-" + simulatedLabelHash(custom[i])},
                     {"label", custom[i]},
                     {"kind", "custom"},
                     {"picked", true}});
            }
            d->subjects = std::move(kept);
        }
    } else if (moduleId == "connect") {
        if (const Json* selected = SimOnb::valueAt(edited, "selectedProviders");
            selected && selected->is_array()) {
            d->connectedProviders = SimOnb::textEntries(*selected);
        }
    } else if (moduleId == "competitors") {
        if (!skipped) {
            const auto confirmed = simulatedTextEntriesOfList(edited, "confirmed");
            Json kept = Json::array();
            for (const auto& competitor : d->competitors) {
                const Json* id = SimOnb::valueAt(competitor, "id");
                if (id && id->is_string() &&
                    simulatedContainsText(confirmed, id->get<std::string>())) {
                    kept.push_back(competitor);
                }
            }
            d->competitors = std::move(kept);
        }
    } else if (moduleId == "goal-proposal") {
        if (const Json* picks = SimOnb::valueAt(edited, "picks"); picks && picks->is_array()) {
            std::vector<std::string> titles;
            for (const auto& pick : *picks) {
                if (!pick.is_object()) {
                    continue;
                }
                const std::string title = SimOnb::textOr(pick, "title", {});
                if (!title.empty()) {
                    titles.push_back(title);
                }
            }
            for (auto& goal : d->goals) {
                goal.picked = simulatedContainsText(titles, goal.title);
            }
        }
        if (const Json* custom = SimOnb::valueAt(edited, "custom"); custom && custom->is_array()) {
            for (const auto& text : SimOnb::textEntries(*custom)) {
                if (simulatedTrimmed(text).empty()) {
                    continue;
                }
                SimOnb::Goal goal;
                goal.goalId = "custom-goal-" + std::to_string(d->goals.size());
                goal.title = text;
                goal.nlIntent = text;
                goal.metric = "progress";
                goal.rationale = "You added this yourself.";
                goal.lane = "WATCH";
                goal.picked = true;
                d->goals.push_back(std::move(goal));
            }
        }
    } else if (moduleId == "important-dates") {
        if (!skipped) {
            const auto confirmed = simulatedTextEntriesOfList(edited, "confirmed");
            Json kept = Json::array();
            for (const auto& date : d->importantDates) {
                const Json* id = SimOnb::valueAt(date, "id");
                if (id && id->is_string() &&
                    simulatedContainsText(confirmed, id->get<std::string>())) {
                    kept.push_back(date);
                }
            }
            if (const Json* added = SimOnb::valueAt(edited, "added"); added && added->is_array()) {
                for (std::size_t i = 0; i < added->size(); ++i) {
                    const Json& entry = (*added)[i];
                    if (!entry.is_object()) {
                        continue;
                    }
                    const Json title = entry.contains("title") ? entry["title"] : Json();
                    const std::string titleWord =
                        title.is_string() ? title.get<std::string>() : title.dump();
                    Json date = {{"id", "custom-date-" + std::to_string(i) + "-" + titleWord},
                                 {"title", title},
                                 {"label", title},
                                 {"date", entry.contains("date") ? entry["date"] : Json()},
                                 {"category", "custom"},
                                 {"recurrence", SimOnb::valueAt(entry, "recurrence")
                                                    ? entry["recurrence"]
                                                    : Json("one-time")},
                                 {"priority", "medium"}};
                    if (SimOnb::valueAt(entry, "notes")) {
                        date["notes"] = entry["notes"];
                    }
                    kept.push_back(std::move(date));
                }
            }
            d->importantDates = std::move(kept);
        }
    } else if (moduleId == "research") {
        d->researchSubstepStatus[substepId] = SimOnb::textOr(body, "status", "COMPLETED");
    }

    if (moduleId == "research") {
        if (allResearchSubstepsDone()) {
            prefillFootprintFromResearch();
            advance();
        }
    } else if (moduleId == "footprint" || moduleId == "competitors") {
        if (simulatedIsAt(currentPhaseDef(), moduleId.c_str())) {
            advance();
        }
    } else {
        advance();
    }
    return {{"ok", true}};
}

SimulatedOnboardingSession::Json SimulatedOnboardingSession::completeJson() const
{
    Json modules = Json::array();
    int picked = 0;
    for (const auto& goal : d->goals) {
        if (goal.picked) {
            // The completion page lists these to the user: the goal's title, not its id.
            modules.push_back(goal.title.empty() ? goal.goalId : goal.title);
            ++picked;
        }
    }
    std::size_t streams = 0;
    if (d->committedWatchRows) {
        streams = d->committedWatchRows->size();
    } else {
        for (const auto& section : d->watchSections) {
            const Json* rows = SimOnb::valueAt(section, "rows");
            if (rows && rows->is_array()) {
                streams += rows->size();
            }
        }
    }
    return {{"modulesActivated", std::move(modules)},
            {"decisionsCount", picked},
            {"mandatesCount", picked},
            {"subjectsCount", d->subjects.size()},
            {"streamsCount", streams},
            {"connectionsCount", d->connectedProviders.size()},
            {"firstBriefingAt", isoDateDaysFromNow(1).toStdString()}};
}

SimulatedOnboardingSession::Json SimulatedOnboardingSession::identityHintDataJson() const
{
    if (hasCommittedResearch()) {
        return {{"name", nullptr},
                {"handles", Json::array()},
                {"website", nullptr},
                {"roleLabel", nullptr}};
    }
    return d->identityHint;
}

SimulatedOnboardingSession::Json SimulatedOnboardingSession::personaConnectionsJson() const
{
    return d->personaConnections;
}

SimulatedOnboardingSession::Json SimulatedOnboardingSession::researchSubstepsJson() const
{
    return d->researchSubsteps;
}

SimulatedOnboardingSession::Json SimulatedOnboardingSession::ingestionRowsJson() const
{
    return d->ingestionRows;
}
