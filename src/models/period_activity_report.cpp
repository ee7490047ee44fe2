#include "models/period_activity_report.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

using namespace JsonRead;

PeriodActivityReport::PeriodActivityReport()
    : m_f(Fields{})
{
}

PeriodActivityReport PeriodActivityReport::fromJson(const Json& json)
{
    const QString status = lenientText(json, "status").value_or(QString());
    const QString scope = lenientText(json, "scope").value_or(QString());
    return PeriodActivityReport(Fields{
        .status = status == u"ready" ? Status::ready : Status::empty,
        .scope = scope == u"subject"  ? Scope::subject
                 : scope == u"module" ? Scope::module
                                      : Scope::global,
        .generatedAt = lenientTime(json, "generatedAt"),
        .content = lenientText(json, "content").value_or(QString()),
        .title = lenientText(json, "title").value_or(QString()),
        .subjectName = lenientText(json, "subjectName"),
    });
}
