#include "models/report_detail.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

ReportDetail ReportDetail::fromJson(const nlohmann::ordered_json& json)
{
    JsonRead::requireObject(json);
    Fields fields;
    fields.title = JsonRead::strictText(json, "title");
    fields.anchorSubjectName = JsonRead::optionalText(json, "anchorSubjectName");
    if (const auto* period = JsonRead::find(json, "period")) {
        fields.period = parsePeriod(*period);
    }
    fields.periodLabel = JsonRead::optionalText(json, "periodLabel");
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
