#include "models/onboarding_plan_records.h"

#include "utils/json_read.h"
#include "utils/json_read_lists.h"

#include <functional>

namespace {

using Json = nlohmann::ordered_json;

Json planRecordsTexts(const QStringList& values)
{
    Json list = Json::array();
    for (const QString& value : values) {
        list.push_back(value.toStdString());
    }
    return list;
}

} // namespace

// ---- plan sheets --------------------------------------------------------------------------

QString PlanSheetRow::valueText() const
{
    if (!value) {
        return {};
    }
    return JsonRead::boundedTextForm(*value).value_or(QString());
}

PlanSheetRow PlanSheetRow::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    PlanSheetRow row;
    row.key = JsonRead::strictText(json, "key");
    row.type = JsonRead::strictText(json, "type", QStringLiteral("text"));
    row.label = JsonRead::strictText(json, "label");
    if (const Json* value = JsonRead::find(json, "value")) {
        JsonRead::requireWithinDepth(*value, "value");
        row.value = *value;
    }
    if (const Json* params = JsonRead::lenientObject(json, "params")) {
        JsonRead::requireWithinDepth(*params, "params");
        row.params = *params;
    }
    row.editableKeys = JsonRead::textElements(json, "editableKeys");
    return row;
}

PlanSheetRow::Json PlanSheetRow::toJson() const
{
    Json json = Json::object();
    json["key"] = key.toStdString();
    json["type"] = type.toStdString();
    json["label"] = label.toStdString();
    if (value) {
        json["value"] = *value;
    }
    if (params) {
        json["params"] = *params;
    }
    if (!editableKeys.isEmpty()) {
        json["editableKeys"] = planRecordsTexts(editableKeys);
    }
    return json;
}

PlanSheetQuestion PlanSheetQuestion::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    PlanSheetQuestion question;
    question.key = JsonRead::strictText(json, "key");
    question.label = JsonRead::strictText(json, "label");
    question.kind = JsonRead::strictText(json, "kind", QStringLiteral("choice"));
    question.options = JsonRead::textElements(json, "options");
    question.answer = JsonRead::optionalText(json, "answer");
    return question;
}

PlanSheetQuestion::Json PlanSheetQuestion::toJson() const
{
    Json json = Json::object();
    json["key"] = key.toStdString();
    json["label"] = label.toStdString();
    json["kind"] = kind.toStdString();
    if (!options.isEmpty()) {
        json["options"] = planRecordsTexts(options);
    }
    if (answer) {
        json["answer"] = answer->toStdString();
    }
    return json;
}

PlanSheet PlanSheet::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    PlanSheet sheet;
    sheet.sheetId = JsonRead::strictText(json, "sheetId");
    sheet.templateName = JsonRead::strictText(json, "template", QStringLiteral("generic"));
    sheet.title = JsonRead::strictText(json, "title");
    sheet.goalIds = JsonRead::textElementsOfList(json, "goalIds");
    sheet.strategyId = JsonRead::optionalText(json, "strategyId");
    JsonRead::forEachObject(
        json, "rows", [&](const Json& row) { sheet.rows.append(PlanSheetRow::fromJson(row)); });
    JsonRead::forEachObject(json, "questions", [&](const Json& question) {
        sheet.questions.append(PlanSheetQuestion::fromJson(question));
    });
    sheet.approved = JsonRead::trueOnlyFlag(json, "approved");
    sheet.approvedAt = JsonRead::optionalText(json, "approvedAt");
    return sheet;
}

PlanSheetsResponse PlanSheetsResponse::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    PlanSheetsResponse response;
    JsonRead::forEachObject(json, "sheets", [&](const Json& sheet) {
        response.sheets.append(PlanSheet::fromJson(sheet));
    });
    response.generatedAt = JsonRead::strictText(json, "generatedAt");
    response.degraded = JsonRead::trueOnlyFlag(json, "degraded");
    response.generating = JsonRead::strictText(json, "status") == QLatin1String("generating");
    return response;
}

PlanSheetApproveResult PlanSheetApproveResult::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    PlanSheetApproveResult result;
    result.sheetId = JsonRead::optionalText(json, "sheetId");
    result.approved = JsonRead::trueOnlyFlag(json, "approved");
    result.approvedAt = JsonRead::strictText(json, "approvedAt");
    return result;
}

// ---- row patches ----------------------------------------------------------------------------

RowPatchRequest::Json RowPatchRequest::toJson() const
{
    Json json = Json::object();
    json["surface"] = surface.toStdString();
    json["instruction"] = instruction.toStdString();
    if (sheetId) {
        json["sheetId"] = sheetId->toStdString();
    }
    if (rowKey) {
        json["rowKey"] = rowKey->toStdString();
    }
    if (row) {
        json["row"] = *row;
    }
    if (rulesRowType) {
        json["rulesRowType"] = rulesRowType->toStdString();
    }
    if (beat) {
        json["beat"] = beat->toStdString();
    }
    return json;
}

RowPatchResult RowPatchResult::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    RowPatchResult result;
    if (const Json* patched = JsonRead::lenientObject(json, "patched")) {
        JsonRead::requireWithinDepth(*patched, "patched");
        result.patched = *patched;
    }
    if (const Json* previous = JsonRead::lenientObject(json, "previous")) {
        JsonRead::requireWithinDepth(*previous, "previous");
        result.previous = *previous;
    }
    result.summary = JsonRead::strictText(json, "summary");
    return result;
}

// ---- rules plan -----------------------------------------------------------------------------

RulesPlanFlagRow RulesPlanFlagRow::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    RulesPlanFlagRow row;
    row.key = JsonRead::strictText(json, "key");
    row.condition = JsonRead::strictText(json, "condition");
    row.matters = JsonRead::strictText(json, "matters", QStringLiteral("routine"));
    row.streams = JsonRead::textElementsOfList(json, "streams");
    row.action = JsonRead::strictText(json, "action");
    row.selected = JsonRead::strictFlag(json, "selected", true);
    return row;
}

RulesPlanFlagRow::Json RulesPlanFlagRow::toJson() const
{
    Json json = Json::object();
    json["key"] = key.toStdString();
    json["condition"] = condition.toStdString();
    json["matters"] = matters.toStdString();
    json["streams"] = planRecordsTexts(streams);
    json["action"] = action.toStdString();
    json["selected"] = selected;
    return json;
}

RulesPlanSkipRow RulesPlanSkipRow::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    RulesPlanSkipRow row;
    row.key = JsonRead::strictText(json, "key");
    row.condition = JsonRead::strictText(json, "condition");
    row.streams = JsonRead::textElementsOfList(json, "streams");
    row.selected = JsonRead::strictFlag(json, "selected", true);
    return row;
}

RulesPlanSkipRow::Json RulesPlanSkipRow::toJson() const
{
    Json json = Json::object();
    json["key"] = key.toStdString();
    json["condition"] = condition.toStdString();
    json["streams"] = planRecordsTexts(streams);
    json["selected"] = selected;
    return json;
}

RulesPlanData RulesPlanData::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    RulesPlanData plan;
    plan.floorLabels = JsonRead::textElementsOfList(json, "floorLabels");
    JsonRead::forEachObjectOfList(
        json, "flag", [&](const Json& row) { plan.flag.append(RulesPlanFlagRow::fromJson(row)); });
    JsonRead::forEachObjectOfList(
        json, "skip", [&](const Json& row) { plan.skip.append(RulesPlanSkipRow::fromJson(row)); });
    if (const Json* judge = JsonRead::lenientObject(json, "judge")) {
        plan.judgeText = JsonRead::strictText(*judge, "text");
    }
    plan.committedAt = JsonRead::optionalText(json, "committedAt");
    plan.degraded = JsonRead::strictFlag(json, "degraded", false);
    plan.generating = JsonRead::strictFlag(json, "generating", false);
    return plan;
}

CommitRulesPlanResult CommitRulesPlanResult::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    CommitRulesPlanResult result;
    result.committedAt = JsonRead::strictText(json, "committedAt");
    result.decisionIds = JsonRead::textElementsOfList(json, "decisionIds");
    result.flagMinted = JsonRead::truncatedNumber(json, "flagMinted");
    result.skipMinted = JsonRead::truncatedNumber(json, "skipMinted");
    result.judgeMinted = JsonRead::optionalFlag(json, "judgeMinted");
    return result;
}

// ---- review plan ----------------------------------------------------------------------------

ReviewPlanRow ReviewPlanRow::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    ReviewPlanRow row;
    row.goalId = JsonRead::strictText(json, "goalId");
    row.goalName = JsonRead::strictText(json, "goalName");
    row.lane = JsonRead::strictText(json, "lane", QStringLiteral("WATCH"));
    row.outward = JsonRead::strictText(json, "direction") == QLatin1String("outward");
    row.line = JsonRead::strictText(json, "line");
    row.cron = JsonRead::strictText(json, "cron", QStringLiteral("0 8 * * 1"));
    row.strategyId = JsonRead::optionalText(json, "strategyId");
    return row;
}

ReviewMoments ReviewMoments::defaults()
{
    ReviewMoments moments;
    moments.instantAlerts = true;
    return moments;
}

ReviewMoments ReviewMoments::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    ReviewMoments moments;
    moments.morningNote = JsonRead::trueOnlyFlag(json, "morningNote");
    if (const Json* weekly = JsonRead::lenientObject(json, "weeklyReview")) {
        JsonRead::readNested("weeklyReview", [&] {
            moments.weeklyReview.day =
                JsonRead::strictText(*weekly, "day", QStringLiteral("Monday"));
            moments.weeklyReview.enabled = JsonRead::trueOnlyFlag(*weekly, "enabled");
            moments.weeklyReview.goalCount = JsonRead::strictInt(*weekly, "goalCount", 0);
        });
    }
    if (const Json* monthly = JsonRead::lenientObject(json, "monthly")) {
        JsonRead::readNested("monthly", [&] {
            moments.monthly.enabled = JsonRead::trueOnlyFlag(*monthly, "enabled");
            moments.monthly.goalCount = JsonRead::strictInt(*monthly, "goalCount", 0);
        });
    }
    if (const Json* drafts = JsonRead::lenientObject(json, "contentDrafts")) {
        moments.contentDraftDays = JsonRead::textElements(*drafts, "days");
    }
    moments.instantAlerts = JsonRead::trueOnlyFlag(json, "instantAlerts");
    return moments;
}

ReviewPlanResponse ReviewPlanResponse::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    ReviewPlanResponse plan;
    JsonRead::forEachObject(
        json, "rows", [&](const Json& row) { plan.rows.append(ReviewPlanRow::fromJson(row)); });
    if (const Json* moments = JsonRead::lenientObject(json, "moments")) {
        JsonRead::readNested("moments", [&] { plan.moments = ReviewMoments::fromJson(*moments); });
    }
    plan.blockers = JsonRead::textElements(json, "blockers");
    plan.activated = JsonRead::trueOnlyFlag(json, "activated");
    plan.activatedAt = JsonRead::optionalText(json, "activatedAt");
    return plan;
}

QString ActivateFailure::displayName() const
{
    if (label) {
        const QString trimmed = label->trimmed();
        if (!trimmed.isEmpty()) {
            return trimmed;
        }
    }
    const QStringList parts = id.split(QLatin1Char('/'));
    for (auto it = parts.crbegin(); it != parts.crend(); ++it) {
        if (!it->isEmpty()) {
            return *it;
        }
    }
    return id;
}

ActivateFailure ActivateFailure::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    ActivateFailure failure;
    failure.kind = JsonRead::strictText(json, "kind");
    failure.id = JsonRead::strictText(json, "id");
    failure.reason = JsonRead::strictText(json, "reason");
    failure.label = JsonRead::optionalText(json, "label");
    return failure;
}

ActivateResult ActivateResult::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    ActivateResult result;
    result.activated = JsonRead::trueOnlyFlag(json, "activated");
    result.activatedAt = JsonRead::strictText(json, "activatedAt");
    if (const Json* results = JsonRead::lenientObject(json, "results")) {
        JsonRead::forEachObject(*results, "failed", [&](const Json& failure) {
            result.failed.append(ActivateFailure::fromJson(failure));
        });
    }
    return result;
}
