#include "services/engines/simulated_onboarding_records.h"

#include <cmath>

namespace SimulatedOnboarding {

void typeError(const std::string& what)
{
    throw SimulatedOnboardingError(SimulatedOnboardingError::Kind::typeError, "TypeError: " + what);
}

void stateError(const std::string& message)
{
    throw SimulatedOnboardingError(SimulatedOnboardingError::Kind::stateError, message);
}

const Json* valueAt(const Json& map, const char* key)
{
    if (!map.is_object()) {
        return nullptr;
    }
    const auto found = map.find(key);
    if (found == map.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

std::string requiredText(const Json& map, const char* key)
{
    const Json* value = valueAt(map, key);
    if (!value || !value->is_string()) {
        typeError(std::string("\"") + key + "\" must be text");
    }
    return value->get<std::string>();
}

std::string textOr(const Json& map, const char* key, std::string fallback)
{
    auto text = optionalText(map, key);
    return text ? std::move(*text) : std::move(fallback);
}

std::optional<std::string> optionalText(const Json& map, const char* key)
{
    const Json* value = valueAt(map, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        typeError(std::string("\"") + key + "\" must be text");
    }
    return value->get<std::string>();
}

bool boolOr(const Json& map, const char* key, bool fallback)
{
    const Json* value = valueAt(map, key);
    if (!value) {
        return fallback;
    }
    if (!value->is_boolean()) {
        typeError(std::string("\"") + key + "\" must be a boolean");
    }
    return value->get<bool>();
}

Json requiredList(const Json& map, const char* key)
{
    const Json* value = valueAt(map, key);
    if (!value || !value->is_array()) {
        typeError(std::string("\"") + key + "\" must be a list");
    }
    return *value;
}

Json listOr(const Json& map, const char* key)
{
    const Json* value = valueAt(map, key);
    if (!value) {
        return Json::array();
    }
    if (!value->is_array()) {
        typeError(std::string("\"") + key + "\" must be a list");
    }
    return *value;
}

Json requiredMap(const Json& map, const char* key)
{
    const Json* value = valueAt(map, key);
    if (!value || !value->is_object()) {
        typeError(std::string("\"") + key + "\" must be a map");
    }
    return *value;
}

Json mapList(const Json& list, const char* what)
{
    for (const auto& entry : list) {
        if (!entry.is_object()) {
            typeError(std::string("an entry of \"") + what + "\" must be a map");
        }
    }
    return list;
}

std::vector<std::string> textList(const Json& list, const char* what)
{
    std::vector<std::string> texts;
    for (const auto& entry : list) {
        if (!entry.is_string()) {
            typeError(std::string("an entry of \"") + what + "\" must be text");
        }
        texts.push_back(entry.get<std::string>());
    }
    return texts;
}

Json mapEntries(const Json& list)
{
    Json maps = Json::array();
    for (const auto& entry : list) {
        if (entry.is_object()) {
            maps.push_back(entry);
        }
    }
    return maps;
}

std::vector<std::string> textEntries(const Json& list)
{
    std::vector<std::string> texts;
    for (const auto& entry : list) {
        if (entry.is_string()) {
            texts.push_back(entry.get<std::string>());
        }
    }
    return texts;
}

Json textsJson(const std::vector<std::string>& texts)
{
    Json list = Json::array();
    for (const auto& text : texts) {
        list.push_back(text);
    }
    return list;
}

bool isTerminalResearchStatus(const std::string& status)
{
    return status == "COMPLETED" || status == "SKIPPED";
}

namespace {

std::optional<qint64> truncatedMinutes(const Json& value, const char* key)
{
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_number()) {
        typeError(std::string("\"") + key + "\" must be a number");
    }
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    return static_cast<qint64>(std::trunc(value.get<double>()));
}

std::vector<std::string> textListAt(const Json& map, const char* key)
{
    return textList(listOr(map, key), key);
}

} // namespace

Goal Goal::fromSeed(const Json& map)
{
    Goal goal;
    goal.goalId = requiredText(map, "goalId");
    goal.title = requiredText(map, "title");
    goal.nlIntent = requiredText(map, "nlIntent");
    goal.metric = requiredText(map, "metric");
    goal.rationale = requiredText(map, "rationale");
    goal.lane = requiredText(map, "lane");
    goal.picked = boolOr(map, "picked", true);
    return goal;
}

DecisionRow DecisionRow::fromSeed(const Json& map)
{
    DecisionRow row;
    row.rowKey = requiredText(map, "rowKey");
    row.condition = textOr(map, "condition", {});
    row.severity = textOr(map, "severity", "routine");
    row.streams = textListAt(map, "streams");
    row.actions = textListAt(map, "actions");
    row.ticked = boolOr(map, "ticked", true);
    row.editable = boolOr(map, "editable", true);
    return row;
}

Json DecisionRow::toJson() const
{
    return {{"rowKey", rowKey},
            {"condition", condition},
            {"severity", severity},
            {"streams", textsJson(streams)},
            {"actions", textsJson(actions)},
            {"ticked", ticked},
            {"editable", editable}};
}

DecisionGroup DecisionGroup::fromSeed(const Json& map)
{
    DecisionGroup group;
    group.key = requiredText(map, "key");
    group.title = textOr(map, "title", {});
    for (const auto& row : mapList(listOr(map, "rows"), "rows")) {
        group.rows.push_back(DecisionRow::fromSeed(row));
    }
    return group;
}

Json DecisionGroup::toJson() const
{
    Json list = Json::array();
    for (const auto& row : rows) {
        list.push_back(row.toJson());
    }
    return {{"key", key}, {"title", title}, {"rows", std::move(list)}};
}

TrackingRow TrackingRow::fromSeed(const Json& map, bool dateShape)
{
    TrackingRow row;
    row.rowId = requiredText(map, "rowId");
    row.why = textOr(map, "why", {});
    row.ticked = boolOr(map, "ticked", true);
    if (dateShape) {
        row.source = textOr(map, "title", {});
        row.title = optionalText(map, "title");
        row.date = optionalText(map, "date");
        row.recurrence = textOr(map, "recurrence", "one-time");
        return row;
    }
    row.source = textOr(map, "source", {});
    row.identifier = optionalText(map, "identifier");
    if (const Json* minutes = valueAt(map, "cadenceMinutes")) {
        row.cadenceMinutes = truncatedMinutes(*minutes, "cadenceMinutes");
    }
    row.cadenceOptions = mapList(listOr(map, "cadenceOptions"), "cadenceOptions");
    row.automatic = boolOr(map, "automatic", false);
    return row;
}

Json TrackingRow::toJson(bool isDateRow) const
{
    if (isDateRow) {
        return {{"rowId", rowId},
                {"title", title ? *title : source},
                {"date", date ? Json(*date) : Json()},
                {"recurrence", recurrence ? *recurrence : std::string("one-time")},
                {"why", why},
                {"ticked", ticked}};
    }
    Json json = Json::object();
    json["rowId"] = rowId;
    json["source"] = source;
    if (identifier) {
        json["identifier"] = *identifier;
    }
    json["cadenceMinutes"] = cadenceMinutes ? Json(*cadenceMinutes) : Json();
    json["cadenceOptions"] = cadenceOptions;
    json["why"] = why;
    json["ticked"] = ticked;
    if (automatic) {
        json["automatic"] = true;
    }
    return json;
}

TrackingSection TrackingSection::fromSeed(const Json& map)
{
    TrackingSection section;
    section.key = requiredText(map, "key");
    section.title = textOr(map, "title", {});
    section.goalIds = textListAt(map, "helpsWithGoalIds");
    section.line = textOr(map, "helpsWithLine", {});
    section.connectMode = optionalText(map, "connectMode");
    section.connectProviders = mapList(listOr(map, "connectProviders"), "connectProviders");
    const bool dates = section.key == "dates";
    for (const auto& row : mapList(listOr(map, "rows"), "rows")) {
        section.rows.push_back(TrackingRow::fromSeed(row, dates));
    }
    if (const Json* add = valueAt(map, "add")) {
        if (!add->is_object()) {
            typeError("\"add\" must be a map");
        }
        section.addKind = optionalText(*add, "kind");
        section.addPlaceholder = optionalText(*add, "placeholder");
    }
    return section;
}

Json TrackingSection::toJson() const
{
    Json json = Json::object();
    json["key"] = key;
    json["title"] = title;
    json["helpsWith"] = {{"goalIds", textsJson(goalIds)}, {"line", line}};
    if (connectMode) {
        json["connect"] = {{"mode", *connectMode}, {"providers", connectProviders}};
    }
    Json list = Json::array();
    for (const auto& row : rows) {
        list.push_back(row.toJson(key == "dates"));
    }
    json["rows"] = std::move(list);
    if (addKind) {
        json["add"] = {{"kind", *addKind}, {"placeholder", addPlaceholder.value_or(std::string())}};
    }
    return json;
}

RulesFlagRow RulesFlagRow::fromSeed(const Json& map)
{
    RulesFlagRow row;
    row.key = requiredText(map, "key");
    row.condition = requiredText(map, "condition");
    row.matters = requiredText(map, "matters");
    row.streams = textList(requiredList(map, "streams"), "streams");
    row.action = requiredText(map, "action");
    row.selected = boolOr(map, "selected", true);
    return row;
}

Json RulesFlagRow::toJson() const
{
    return {{"key", key},         {"condition", condition},
            {"matters", matters}, {"streams", textsJson(streams)},
            {"action", action},   {"selected", selected}};
}

RulesSkipRow RulesSkipRow::fromSeed(const Json& map)
{
    RulesSkipRow row;
    row.key = requiredText(map, "key");
    row.condition = requiredText(map, "condition");
    row.streams = textList(requiredList(map, "streams"), "streams");
    row.selected = boolOr(map, "selected", true);
    return row;
}

Json RulesSkipRow::toJson() const
{
    return {{"key", key},
            {"condition", condition},
            {"streams", textsJson(streams)},
            {"selected", selected}};
}

PlanSheet PlanSheet::fromSeed(const Json& map)
{
    PlanSheet sheet;
    sheet.sheetId = requiredText(map, "sheetId");
    sheet.templateName = requiredText(map, "template");
    sheet.title = requiredText(map, "title");
    sheet.goalIds = textList(requiredList(map, "goalIds"), "goalIds");
    sheet.strategyId = textOr(map, "strategyId", {});
    sheet.rows = mapList(requiredList(map, "rows"), "rows");
    sheet.questions = mapList(requiredList(map, "questions"), "questions");
    return sheet;
}

Json PlanSheet::toJson() const
{
    return {{"sheetId", sheetId},
            {"template", templateName},
            {"title", title},
            {"goalIds", textsJson(goalIds)},
            {"strategyId", strategyId},
            {"rows", rows},
            {"questions", questions},
            {"approved", approved},
            {"approvedAt", approvedAt ? Json(*approvedAt) : Json()}};
}

} // namespace SimulatedOnboarding
