#pragma once

#include "services/engines/simulated_onboarding_error.h"

#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// The simulated session's readers of seeded and committed JSON and its plan records. A value of
// the wrong type fails with SimulatedOnboardingError::Kind::typeError; null counts as absent.
namespace SimulatedOnboarding {

using Json = nlohmann::ordered_json;

[[noreturn]] void typeError(const std::string& what);
[[noreturn]] void stateError(const std::string& message);

// The value under key, or null when absent or null.
[[nodiscard]] const Json* valueAt(const Json& map, const char* key);
[[nodiscard]] std::string requiredText(const Json& map, const char* key);
[[nodiscard]] std::string textOr(const Json& map, const char* key, std::string fallback);
[[nodiscard]] std::optional<std::string> optionalText(const Json& map, const char* key);
[[nodiscard]] bool boolOr(const Json& map, const char* key, bool fallback);
[[nodiscard]] Json requiredList(const Json& map, const char* key);
[[nodiscard]] Json listOr(const Json& map, const char* key);
[[nodiscard]] Json requiredMap(const Json& map, const char* key);
// Every entry must be a map.
[[nodiscard]] Json mapList(const Json& list, const char* what);
// Every entry must be text.
[[nodiscard]] std::vector<std::string> textList(const Json& list, const char* what);
// The map entries only; other entries are dropped.
[[nodiscard]] Json mapEntries(const Json& list);
// The text entries only; other entries are dropped.
[[nodiscard]] std::vector<std::string> textEntries(const Json& list);
[[nodiscard]] Json textsJson(const std::vector<std::string>& texts);
[[nodiscard]] bool isTerminalResearchStatus(const std::string& status);

struct Goal {
    std::string goalId, title, nlIntent, metric, rationale, lane;
    bool picked = true;
    [[nodiscard]] static Goal fromSeed(const Json& map);
};

struct DecisionRow {
    std::string rowKey, condition, severity;
    std::vector<std::string> streams, actions;
    bool ticked = true;
    bool editable = true;
    [[nodiscard]] static DecisionRow fromSeed(const Json& map);
    [[nodiscard]] Json toJson() const;
};

struct DecisionGroup {
    std::string key, title;
    std::vector<DecisionRow> rows;
    [[nodiscard]] static DecisionGroup fromSeed(const Json& map);
    [[nodiscard]] Json toJson() const;
};

struct TrackingRow {
    std::string rowId, source;
    std::optional<std::string> identifier;
    std::optional<qint64> cadenceMinutes;
    Json cadenceOptions = Json::array();
    std::string why;
    bool ticked = true;
    bool automatic = false;
    std::optional<std::string> title, date;
    std::optional<std::string> recurrence;
    [[nodiscard]] static TrackingRow fromSeed(const Json& map, bool dateShape);
    [[nodiscard]] Json toJson(bool isDateRow) const;
};

struct TrackingSection {
    std::string key, title;
    std::vector<std::string> goalIds;
    std::string line;
    std::optional<std::string> connectMode;
    Json connectProviders = Json::array();
    std::vector<TrackingRow> rows;
    std::optional<std::string> addKind, addPlaceholder;
    [[nodiscard]] static TrackingSection fromSeed(const Json& map);
    [[nodiscard]] Json toJson() const;
};

struct RulesFlagRow {
    std::string key, condition, matters;
    std::vector<std::string> streams;
    std::string action;
    bool selected = true;
    [[nodiscard]] static RulesFlagRow fromSeed(const Json& map);
    [[nodiscard]] Json toJson() const;
};

struct RulesSkipRow {
    std::string key, condition;
    std::vector<std::string> streams;
    bool selected = true;
    [[nodiscard]] static RulesSkipRow fromSeed(const Json& map);
    [[nodiscard]] Json toJson() const;
};

struct PlanSheet {
    std::string sheetId, templateName, title;
    std::vector<std::string> goalIds;
    std::string strategyId;
    Json rows = Json::array();
    Json questions = Json::array();
    bool approved = false;
    std::optional<std::string> approvedAt;
    [[nodiscard]] static PlanSheet fromSeed(const Json& map);
    [[nodiscard]] Json toJson() const;
};

} // namespace SimulatedOnboarding
