#include "services/engines/simulated_onboarding_records.h"
#include "services/engines/simulated_onboarding_session.h"
#include "services/engines/simulated_onboarding_session_state.h"

#include <cmath>

namespace SimOnb = SimulatedOnboarding;
using Json = nlohmann::ordered_json;

namespace {

Json simulatedOptionalTextJson(const std::optional<std::string>& text)
{
    return text ? Json(*text) : Json();
}

// The body's list under key: absent gives none; anything but a list fails.
Json simulatedPlanBodyList(const Json& body, const char* key)
{
    return SimOnb::listOr(body, key);
}

std::string simulatedQuotedKey(const Json* key)
{
    return "\"" + (key && key->is_string() ? key->get<std::string>() : std::string("null")) + "\"";
}

std::optional<qint64> simulatedCommittedMinutes(const Json& value)
{
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_number()) {
        SimOnb::typeError("\"cadenceMinutes\" must be a number");
    }
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    return static_cast<qint64>(std::trunc(value.get<double>()));
}

} // namespace

Json SimulatedOnboardingSession::decisionsPlanJson() const
{
    Json groups = Json::array();
    for (const auto& group : d->decisionGroups) {
        groups.push_back(group.toJson());
    }
    return {
        {"floor",
         {{"label", d->decisionsFloorLabel}, {"items", SimOnb::textsJson(d->decisionsFloorItems)}}},
        {"groups", std::move(groups)},
        {"judgeText", d->decisionsJudgeText}};
}

Json SimulatedOnboardingSession::commitDecisionsPlan(const Json& body)
{
    std::vector<std::string> decisionIds;
    int skipped = 0;
    for (const auto& entry : SimOnb::mapEntries(simulatedPlanBodyList(body, "groups"))) {
        const Json* key = SimOnb::valueAt(entry, "key");
        SimOnb::DecisionGroup* group = nullptr;
        for (auto& candidate : d->decisionGroups) {
            if (key && key->is_string() && candidate.key == key->get<std::string>()) {
                group = &candidate;
                break;
            }
        }
        if (!group) {
            SimOnb::stateError(
                "[SimulatedOnboardingSession] commitDecisionsPlan: unknown group key " +
                simulatedQuotedKey(key));
        }
        for (const auto& rowEntry : SimOnb::mapEntries(SimOnb::listOr(entry, "rows"))) {
            const Json* rowKey = SimOnb::valueAt(rowEntry, "rowKey");
            for (auto& row : group->rows) {
                if (!rowKey || !rowKey->is_string() || row.rowKey != rowKey->get<std::string>()) {
                    continue;
                }
                if (rowEntry.contains("ticked") && !rowEntry["ticked"].is_null()) {
                    if (!rowEntry["ticked"].is_boolean()) {
                        SimOnb::typeError("\"ticked\" must be a boolean");
                    }
                    row.ticked = rowEntry["ticked"].get<bool>();
                }
                if (const Json* condition = SimOnb::valueAt(rowEntry, "condition");
                    condition && condition->is_string()) {
                    row.condition = condition->get<std::string>();
                }
                if (const Json* actions = SimOnb::valueAt(rowEntry, "actions");
                    actions && actions->is_array()) {
                    row.actions = SimOnb::textList(*actions, "actions");
                }
                if (row.ticked) {
                    decisionIds.push_back(row.rowKey);
                } else {
                    ++skipped;
                }
            }
        }
    }
    if (const Json* judge = SimOnb::valueAt(body, "judgeText"); judge && judge->is_string()) {
        d->decisionsJudgeText = judge->get<std::string>();
    }
    d->decisionsCommittedAt = isoNow();
    advance();
    const auto minted = decisionIds.size();
    return {{"committedAt", *d->decisionsCommittedAt},
            {"decisionIds", SimOnb::textsJson(decisionIds)},
            {"minted", minted},
            {"skipped", skipped}};
}

Json SimulatedOnboardingSession::trackingPlanJson() const
{
    Json sections = Json::array();
    for (const auto& section : d->trackingSections) {
        sections.push_back(section.toJson());
    }
    return {{"timezone", {{"label", d->trackingTimezoneLabel}, {"iana", d->trackingTimezoneIana}}},
            {"sections", std::move(sections)},
            {"catalog", d->trackingCatalog}};
}

Json SimulatedOnboardingSession::commitTrackingPlan(const Json& body)
{
    int rowsCommitted = 0;
    int datesConfirmed = 0;
    int datesAdded = 0;
    std::vector<std::string> connectSkipped;
    for (const auto& entry : SimOnb::mapEntries(simulatedPlanBodyList(body, "sections"))) {
        const Json* key = SimOnb::valueAt(entry, "key");
        SimOnb::TrackingSection* section = nullptr;
        for (auto& candidate : d->trackingSections) {
            if (key && key->is_string() && candidate.key == key->get<std::string>()) {
                section = &candidate;
                break;
            }
        }
        if (!section) {
            SimOnb::stateError(
                "[SimulatedOnboardingSession] commitTrackingPlan: unknown section key " +
                simulatedQuotedKey(key));
        }
        const bool dates = section->key == "dates";
        if (SimOnb::valueAt(entry, "connectSkipped") && entry["connectSkipped"] == true) {
            connectSkipped.push_back(section->key);
        }
        for (const auto& rowEntry : SimOnb::mapEntries(SimOnb::listOr(entry, "rows"))) {
            const Json* rowId = SimOnb::valueAt(rowEntry, "rowId");
            for (auto& row : section->rows) {
                if (!rowId || !rowId->is_string() || row.rowId != rowId->get<std::string>()) {
                    continue;
                }
                const bool wasTicked = row.ticked;
                if (rowEntry.contains("ticked") && !rowEntry["ticked"].is_null()) {
                    if (!rowEntry["ticked"].is_boolean()) {
                        SimOnb::typeError("\"ticked\" must be a boolean");
                    }
                    row.ticked = rowEntry["ticked"].get<bool>();
                }
                if (rowEntry.contains("cadenceMinutes")) {
                    row.cadenceMinutes = simulatedCommittedMinutes(rowEntry["cadenceMinutes"]);
                }
                if (row.ticked) {
                    if (!dates) {
                        ++rowsCommitted;
                    } else if (!wasTicked) {
                        ++datesConfirmed;
                    }
                }
            }
        }
        const Json added = SimOnb::mapEntries(SimOnb::listOr(entry, "added"));
        std::size_t number = section->rows.size();
        for (const auto& addedEntry : added) {
            SimOnb::TrackingRow row;
            row.rowId = "added-" + section->key + "-" + std::to_string(number++);
            row.source =
                SimOnb::optionalText(addedEntry, "source")
                    .value_or(SimOnb::optionalText(addedEntry, "title").value_or(std::string()));
            row.identifier = SimOnb::optionalText(addedEntry, "identifier");
            if (addedEntry.contains("cadenceMinutes")) {
                row.cadenceMinutes = simulatedCommittedMinutes(addedEntry["cadenceMinutes"]);
            }
            row.title = SimOnb::optionalText(addedEntry, "title");
            row.date = SimOnb::optionalText(addedEntry, "date");
            row.recurrence = SimOnb::optionalText(addedEntry, "recurrence");
            row.why = "You added this yourself.";
            section->rows.push_back(std::move(row));
            if (dates) {
                ++datesAdded;
            } else {
                ++rowsCommitted;
            }
        }
    }
    d->trackingCommittedAt = isoNow();
    advance();
    return {{"watchRowsCommitted", rowsCommitted},
            {"datesConfirmed", datesConfirmed},
            {"datesAdded", datesAdded},
            {"subjectsPicked", 0},
            {"subjectsCustom", 0},
            {"connectSkipped", SimOnb::textsJson(connectSkipped)},
            {"committedAt", *d->trackingCommittedAt}};
}

Json SimulatedOnboardingSession::connectionPlanJson() const
{
    const auto bucket = [this](const char* key) {
        return d->connectionPlanRows.contains(key) ? d->connectionPlanRows[key] : Json();
    };
    return {{"buckets",
             {{"connected", bucket("connected")},
              {"needed", bucket("needed")},
              {"optional", bucket("optional")}}},
            {"noConnectionNeeded", Json::array()},
            {"derivedAt", isoNow()},
            {"degraded", false}};
}

Json SimulatedOnboardingSession::ackConnectionPlan()
{
    d->connectionPlanAckedAt = isoNow();
    advance();
    return {{"ackedAt", *d->connectionPlanAckedAt}};
}

Json SimulatedOnboardingSession::oauthConnectionsJson() const
{
    std::vector<std::string> providers;
    std::vector<std::string> connected;
    for (const char* bucket : {"connected", "needed", "optional"}) {
        const Json rows =
            SimOnb::mapList(SimOnb::requiredList(d->connectionPlanRows, bucket), bucket);
        for (const auto& row : rows) {
            const std::string provider = SimOnb::requiredText(row, "provider");
            if (std::string(bucket) == "connected") {
                connected.push_back(provider);
            }
            if (std::find(providers.begin(), providers.end(), provider) == providers.end()) {
                providers.push_back(provider);
            }
        }
    }
    Json list = Json::array();
    for (const auto& provider : providers) {
        list.push_back({{"provider", provider},
                        {"connected", std::find(connected.begin(), connected.end(), provider) !=
                                          connected.end()}});
    }
    return list;
}

Json SimulatedOnboardingSession::productConnectionsJson() const
{
    Json list = Json::array();
    for (const auto& connection : oauthConnectionsJson()) {
        const bool connected = connection["connected"].get<bool>();
        list.push_back({{"product", connection["provider"]},
                        {"provider", connection["provider"]},
                        {"label", connection["provider"]},
                        {"connected", connected},
                        {"accountCount", connected ? 1 : 0}});
    }
    return list;
}

Json SimulatedOnboardingSession::watchPlanJson() const
{
    return {{"status", "ready"},          {"sections", d->watchSections},
            {"automatic", Json::array()}, {"failures", Json::array()},
            {"timezone", "Asia/Kolkata"}, {"timezoneRegionLabel", "India"}};
}

Json SimulatedOnboardingSession::commitWatchPlan(const Json& rows)
{
    d->committedWatchRows = SimOnb::mapEntries(rows);
    d->watchPlanCommittedAt = isoNow();
    advance();
    return {{"committedAt", *d->watchPlanCommittedAt},
            {"activatedAt", simulatedOptionalTextJson(d->firstActivatedAt)}};
}

Json SimulatedOnboardingSession::planSheetsJson() const
{
    Json sheets = Json::array();
    for (const auto& sheet : d->planSheets) {
        sheets.push_back(sheet.toJson());
    }
    return {{"status", "ready"},
            {"sheets", std::move(sheets)},
            {"generatedAt", isoNow()},
            {"degraded", false}};
}

Json SimulatedOnboardingSession::approvePlanSheet(const std::string& sheetId, const Json& rows,
                                                  const Json& questions)
{
    SimOnb::PlanSheet* sheet = nullptr;
    for (auto& candidate : d->planSheets) {
        if (candidate.sheetId == sheetId) {
            sheet = &candidate;
            break;
        }
    }
    if (!sheet) {
        SimOnb::stateError("[SimulatedOnboardingSession] unknown plan sheet: " + sheetId);
    }
    sheet->rows = SimOnb::mapEntries(rows);
    sheet->questions = SimOnb::mapEntries(questions);
    sheet->approved = true;
    sheet->approvedAt = isoNow();
    const std::string approvedAt = *sheet->approvedAt;
    const bool all = std::all_of(d->planSheets.begin(), d->planSheets.end(),
                                 [](const SimOnb::PlanSheet& each) { return each.approved; });
    if (all) {
        advance();
    }
    return {{"sheetId", sheetId}, {"approved", true}, {"approvedAt", approvedAt}};
}

Json SimulatedOnboardingSession::rulesPlanJson() const
{
    Json flag = Json::array();
    for (const auto& row : d->rulesFlag) {
        flag.push_back(row.toJson());
    }
    Json skip = Json::array();
    for (const auto& row : d->rulesSkip) {
        skip.push_back(row.toJson());
    }
    return {{"floorLabels", SimOnb::textsJson(d->rulesFloorLabels)},
            {"flag", std::move(flag)},
            {"skip", std::move(skip)},
            {"judge", {{"text", d->rulesJudgeText}}},
            {"committedAt", simulatedOptionalTextJson(d->rulesCommittedAt)},
            {"degraded", false},
            {"generating", false}};
}

Json SimulatedOnboardingSession::commitRulesPlan(const std::optional<Json>& flag,
                                                 const std::optional<std::string>& judge,
                                                 const std::optional<Json>& skip)
{
    if (flag) {
        std::vector<SimOnb::RulesFlagRow> rows;
        for (const auto& entry : SimOnb::mapEntries(*flag)) {
            rows.push_back(SimOnb::RulesFlagRow::fromSeed(entry));
        }
        d->rulesFlag = std::move(rows);
    }
    if (skip) {
        std::vector<SimOnb::RulesSkipRow> rows;
        for (const auto& entry : SimOnb::mapEntries(*skip)) {
            rows.push_back(SimOnb::RulesSkipRow::fromSeed(entry));
        }
        d->rulesSkip = std::move(rows);
    }
    if (judge) {
        d->rulesJudgeText = *judge;
    }
    d->rulesCommittedAt = isoNow();
    advance();
    Json decisionIds = Json::array();
    for (const auto& row : d->rulesFlag) {
        decisionIds.push_back("decision-" + row.key);
    }
    for (const auto& row : d->rulesSkip) {
        decisionIds.push_back("decision-" + row.key);
    }
    return {{"committedAt", *d->rulesCommittedAt},
            {"decisionIds", std::move(decisionIds)},
            {"flagMinted", d->rulesFlag.size()},
            {"skipMinted", d->rulesSkip.size()},
            {"judgeMinted", !d->rulesJudgeText.empty()}};
}

Json SimulatedOnboardingSession::reviewPlanJson() const
{
    Json rows = Json::array();
    int watching = 0;
    for (const auto& goal : d->goals) {
        if (!goal.picked) {
            continue;
        }
        const bool watch = goal.lane == "WATCH";
        watching += watch ? 1 : 0;
        Json row = Json::object();
        row["goalId"] = goal.goalId;
        row["goalName"] = goal.title;
        row["lane"] = goal.lane;
        row["line"] = watch ? "I check this every morning and flag anything that needs you."
                            : "I run this weekly and bring you the results to approve.";
        const Json* stored = SimOnb::valueAt(d->reviewSchedules, goal.goalId.c_str());
        row["cron"] = stored ? *stored : Json(watch ? "0 8 * * *" : "0 9 * * 1");
        if (goal.lane == "MACHINERY") {
            row["strategyId"] = "strategy-" + goal.goalId;
        }
        rows.push_back(std::move(row));
    }
    return {
        {"rows", std::move(rows)},
        {"moments",
         {{"morningNote", true},
          {"weeklyReview", {{"enabled", watching > 0}, {"goalCount", watching}, {"day", "Monday"}}},
          {"monthly", {{"enabled", false}, {"goalCount", 0}}},
          {"contentDrafts", {{"days", Json::array({"Monday", "Thursday"})}}},
          {"instantAlerts", true}}},
        {"blockers", Json::array()},
        {"activated", d->activated},
        {"activatedAt", simulatedOptionalTextJson(d->activatedAt)}};
}

void SimulatedOnboardingSession::updateReviewLine(const std::string& goalId,
                                                  const std::string& cron)
{
    d->reviewSchedules[goalId] = cron;
}

Json SimulatedOnboardingSession::activateJson()
{
    d->activated = true;
    d->activatedAt = isoNow();
    if (!d->firstActivatedAt) {
        d->firstActivatedAt = d->activatedAt;
    }
    advance();
    return {{"activated", true},
            {"activatedAt", *d->activatedAt},
            {"results", {{"failed", Json::array()}}}};
}

Json SimulatedOnboardingSession::brandKitAckJson(const std::optional<std::string>& brandKitId,
                                                 const std::optional<bool>& skipped)
{
    d->brandKitSkipped = skipped.value_or(false);
    if (brandKitId) {
        d->brandKitId = brandKitId;
    }
    d->brandKitSubmittedAt = isoNow();
    advance();
    return {{"submittedAt", *d->brandKitSubmittedAt},
            {"skipped", d->brandKitSkipped},
            {"brandKitId", simulatedOptionalTextJson(d->brandKitId)}};
}

Json SimulatedOnboardingSession::teamInvitesSaveJson(const Json& invites)
{
    d->invites = SimOnb::mapEntries(invites);
    advance();
    return {
        {"teamInvites", {{"invites", d->invites}}},
        {"dispatch", {{"sent", d->invites.size()}, {"failed", 0}, {"failures", Json::array()}}}};
}

Json SimulatedOnboardingSession::selectLinkedInCompanyJson(const std::string& slug)
{
    return {{"target", slug}};
}
