#include "models/report_detail.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

ReportDetail ReportDetail::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    Fields fields;
    fields.id = anyAsText(json, "id").value_or(QString());
    // Text only: a title of another kind fails the reading rather than showing as JSON.
    fields.title = strictText(json, "title");
    const std::optional<QString> kind = optionalText(json, "kind");
    fields.kind =
        kind && kind->toLower() == QLatin1String("goal") ? ReportKind::goal : ReportKind::subject;
    fields.anchorSubjectName = optionalText(json, "anchorSubjectName");
    (void)optionalText(json, "anchorSubjectId");
    (void)optionalFlag(json, "anchorPrimitiveAvailable");
    if (const auto* period = find(json, "period")) {
        fields.period = parsePeriod(*period);
    }
    fields.periodLabel = optionalText(json, "periodLabel");
    if (const auto* generatedAt = find(json, "generatedAt");
        generatedAt && generatedAt->is_string()) {
        if (auto time =
                Timestamp::parseIso8601(QString::fromStdString(generatedAt->get<std::string>()))) {
            fields.generatedAt = *time;
        }
    }
    if (const auto* report = lenientObject(json, "report")) {
        readNested("report", [&] { fields.report = SubjectReport::fromJson(*report); });
    }
    return ReportDetail(std::move(fields));
}

ReportPeriod ReportDetail::parsePeriod(const nlohmann::ordered_json& value)
{
    if (!value.is_string()) {
        return ReportPeriod::unknown;
    }
    const QString text = QString::fromStdString(value.get<std::string>()).toLower();
    if (text == QLatin1String("weekly")) {
        return ReportPeriod::weekly;
    }
    if (text == QLatin1String("monthly")) {
        return ReportPeriod::monthly;
    }
    if (text == QLatin1String("lifetime")) {
        return ReportPeriod::lifetime;
    }
    return ReportPeriod::unknown;
}
