#include "models/onboarding_watch_plan_records.h"

#include "utils/json_read.h"
#include "utils/json_read_lists.h"

namespace {

using Json = nlohmann::ordered_json;

// Minutes: any JSON number, truncated; absent gives `fallback`.
qint64 watchPlanMinutes(const Json& json, const char* key, qint64 fallback)
{
    return JsonRead::truncatedNumber(json, key).value_or(fallback);
}

template <class Record> QList<Record> watchPlanObjects(const Json& json, const char* key)
{
    QList<Record> records;
    JsonRead::forEachObjectOfList(
        json, key, [&](const Json& item) { records.append(Record::fromJson(item)); });
    return records;
}

} // namespace

CadenceOption CadenceOption::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    CadenceOption option;
    option.label = JsonRead::strictText(json, "label");
    option.value = watchPlanMinutes(json, "value", 360);
    return option;
}

WatchTableRow WatchTableRow::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    WatchTableRow row;
    row.candidateId = JsonRead::optionalText(json, "candidateId");
    row.label = JsonRead::strictText(json, "label");
    row.identifier = JsonRead::strictText(json, "identifier");
    row.rationale = JsonRead::strictText(json, "rationale");
    row.defaultCadenceMinutes = watchPlanMinutes(json, "defaultCadenceMinutes", 360);
    row.cadenceOptions = watchPlanObjects<CadenceOption>(json, "cadenceOptions");
    row.forGoalIds = JsonRead::textElementsOfList(json, "forGoalIds");
    return row;
}

WatchPlanSection WatchPlanSection::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    WatchPlanSection section;
    section.key = JsonRead::strictText(json, "key");
    section.title = JsonRead::strictText(json, "title");
    section.kind = JsonRead::strictText(json, "kind");
    section.rows = watchPlanObjects<WatchTableRow>(json, "rows");
    return section;
}

AutomaticRow AutomaticRow::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    AutomaticRow row;
    row.label = JsonRead::strictText(json, "label");
    // Checked for its type, not kept.
    (void)JsonRead::optionalText(json, "provider");
    return row;
}

WatchPlanFailure WatchPlanFailure::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    WatchPlanFailure failure;
    failure.kind = JsonRead::strictText(json, "kind");
    (void)JsonRead::optionalText(json, "reason");
    return failure;
}

WatchPlanResponse WatchPlanResponse::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    WatchPlanResponse plan;
    plan.failures = watchPlanObjects<WatchPlanFailure>(json, "failures");
    const QString status = JsonRead::strictText(json, "status", QString::fromLatin1(kWarming));
    if (status != QLatin1String(kReady)) {
        return plan;
    }
    plan.status = QString::fromLatin1(kReady);
    plan.sections = watchPlanObjects<WatchPlanSection>(json, "sections");
    plan.automatic = watchPlanObjects<AutomaticRow>(json, "automatic");
    plan.timezone = JsonRead::optionalText(json, "timezone");
    plan.timezoneRegionLabel = JsonRead::optionalText(json, "timezoneRegionLabel");
    return plan;
}

WatchPlanCommitRow::Json WatchPlanCommitRow::toJson() const
{
    Json json = Json::object();
    json["kind"] = kind.toStdString();
    json["identifier"] = identifier.toStdString();
    if (candidateId) {
        json["candidateId"] = candidateId->toStdString();
    }
    if (label) {
        json["label"] = label->toStdString();
    }
    if (cadenceMinutes) {
        json["cadenceMinutes"] = *cadenceMinutes;
    }
    return json;
}

WatchPlanCommitResult WatchPlanCommitResult::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    WatchPlanCommitResult result;
    result.committedAt = JsonRead::strictText(json, "committedAt");
    result.activatedAt = JsonRead::optionalText(json, "activatedAt");
    return result;
}
