#include "models/reports_list_response.h"

#include "models/report_reading.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using Json = nlohmann::ordered_json;
using JsonRead::optionalText;
using ReportReading::anyText;
using ReportReading::objectsOf;

template <class T> std::optional<T> reportsListObject(const Json& json, const char* key)
{
    const Json* value = JsonRead::lenientObject(json, key);
    if (!value) {
        return std::nullopt;
    }
    std::optional<T> result;
    JsonRead::readNested(key, [&] { result.emplace(T::fromJson(*value)); });
    return result;
}

qint64 reportsListOlderCount(const Json& json)
{
    const Json* value = JsonRead::find(json, "olderCount");
    if (!value || !value->is_number()) {
        return 0;
    }
    if (value->is_number_integer() && !value->is_number_unsigned()) {
        return value->get<qint64>();
    }
    const double number = value->get<double>();
    return std::isfinite(number) && std::abs(number) < 9.2e18
               ? static_cast<qint64>(std::trunc(number))
               : 0;
}

} // namespace

ReportSlot ReportSlot::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    (void)optionalText(json, "periodLabel");
    return {anyText(json, "id"), anyText(json, "summary")};
}

SubjectRegion SubjectRegion::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    return {optionalText(json, "state"), optionalText(json, "district")};
}

SubjectReportRow SubjectReportRow::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    return {anyText(json, "subjectId"),
            anyText(json, "subjectName"),
            anyText(json, "subjectCategory"),
            reportsListObject<SubjectRegion>(json, "region"),
            reportsListObject<ReportSlot>(json, "yesterday"),
            reportsListObject<ReportSlot>(json, "lastWeek"),
            reportsListObject<ReportSlot>(json, "lastMonth"),
            reportsListOlderCount(json)};
}

GoalReportRow GoalReportRow::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    return {anyText(json, "goalId"),
            anyText(json, "goalName"),
            anyText(json, "anchorSubjectName"),
            reportsListObject<ReportSlot>(json, "yesterday"),
            reportsListObject<ReportSlot>(json, "lastWeek"),
            reportsListObject<ReportSlot>(json, "lastMonth"),
            reportsListOlderCount(json)};
}

ReportListItem ReportListItem::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    (void)optionalText(json, "goalId");
    (void)optionalText(json, "periodLabel");
    ReportListItem item{anyText(json, "id")};
    const QString period = optionalText(json, "period").value_or(QString()).toLower();
    if (period == QLatin1String("daily")) {
        item.period = ReportPeriod::daily;
    } else if (period == QLatin1String("weekly")) {
        item.period = ReportPeriod::weekly;
    } else if (period == QLatin1String("monthly")) {
        item.period = ReportPeriod::monthly;
    } else if (period == QLatin1String("lifetime")) {
        item.period = ReportPeriod::lifetime;
    }
    return item;
}

ReportGroup ReportGroup::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    return {anyText(json, "subjectId"), objectsOf<ReportListItem>(json, "reports")};
}

ReportsListResponse ReportsListResponse::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    ReportsListResponse response;
    response.subjects = objectsOf<SubjectReportRow>(json, "subjects");
    response.goals = objectsOf<GoalReportRow>(json, "goals");
    response.subjectGroups = objectsOf<ReportGroup>(
        json, JsonRead::find(json, "subjectGroups") ? "subjectGroups" : "groups");
    response.goalGroups = objectsOf<ReportGroup>(json, "goalGroups");
    return response;
}

bool ReportsListResponse::isEmpty() const
{
    return subjects.isEmpty() && goals.isEmpty() && subjectGroups.isEmpty() && goalGroups.isEmpty();
}

SpecialReportItem SpecialReportItem::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    (void)optionalText(json, "capability");
    SpecialReportItem item;
    item.id = optionalText(json, "id").value_or(QString());
    item.capabilityLabel = optionalText(json, "capabilityLabel").value_or(QString());
    item.title = optionalText(json, "title").value_or(QString());
    item.subtitle = optionalText(json, "subtitle");
    if (const std::optional<QString> status = optionalText(json, "status")) {
        const QString upper = status->toUpper();
        if (upper == QLatin1String("PENDING")) {
            item.status = SpecialReportStatus::pending;
        } else if (upper == QLatin1String("PROCESSING") || upper == QLatin1String("RUNNING")) {
            item.status = SpecialReportStatus::processing;
        } else if (upper == QLatin1String("COMPLETED")) {
            item.status = SpecialReportStatus::completed;
        } else if (upper == QLatin1String("FAILED")) {
            item.status = SpecialReportStatus::failed;
        }
    }
    if (const std::optional<Timestamp> time = JsonRead::lenientTime(json, "generatedAt")) {
        item.generatedAt = *time;
    }
    item.detailRoute = optionalText(json, "detailRoute").value_or(QString());
    return item;
}

SpecialReportsListResponse SpecialReportsListResponse::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    return {objectsOf<SpecialReportItem>(json, "rows")};
}
