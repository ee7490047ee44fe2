#include "models/subject_report.h"

#include "models/lenient_number.h"
#include "models/report_reading.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using JsonRead::optionalText;
using ReportReading::anyText;
using ReportReading::objectsOf;

template <class T> std::optional<T> subjectReportSection(const Json& json, const char* key)
{
    const Json* value = JsonRead::lenientObject(json, key);
    if (!value) {
        return std::nullopt;
    }
    std::optional<T> section;
    JsonRead::readNested(key, [&] { section.emplace(T::fromJson(*value)); });
    return section;
}

} // namespace

WhatImSeeing WhatImSeeing::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    WhatImSeeing section;
    const std::optional<QString> source = optionalText(json, "source");
    if (source == QStringLiteral("subject-brief-weekly")) {
        section.source = WhatImSeeingSource::subjectBriefWeekly;
    } else if (source == QStringLiteral("subject-brief-monthly")) {
        section.source = WhatImSeeingSource::subjectBriefMonthly;
    } else if (source == QStringLiteral("subject-brief-lifetime")) {
        section.source = WhatImSeeingSource::subjectBriefLifetime;
    } else if (source == QStringLiteral("absent")) {
        section.source = WhatImSeeingSource::absent;
    }
    section.headline = optionalText(json, "headline");
    section.bullets = JsonRead::textElements(json, "bullets");
    return section;
}

GoalProgressItem GoalProgressItem::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    GoalProgressItem item;
    item.goalId = anyText(json, "goalId");
    item.name = anyText(json, "name");
    item.metricName = anyText(json, "metricName");
    item.metricUnit = optionalText(json, "metricUnit");
    const Json* target = JsonRead::find(json, "targetValue");
    if (LenientNumber::isUnreadableNumberText(target)) {
        throw JsonReadError(JsonReadError::Kind::Format, QStringLiteral("targetValue"),
                            QStringLiteral("text is no number"));
    }
    item.targetValue = LenientNumber::real(target);
    item.targetDescription = optionalText(json, "targetDescription");
    item.status = anyText(json, "status", QStringLiteral("active"));
    item.statusLabel = anyText(json, "statusLabel");
    item.horizonEnd = optionalText(json, "horizonEnd");
    item.daysToHorizon = LenientNumber::whole(JsonRead::find(json, "daysToHorizon"));
    return item;
}

WhereYouStand WhereYouStand::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    return {objectsOf<GoalProgressItem>(json, "goals")};
}

WhatMovedNote WhatMovedNote::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    return {anyText(json, "id"), anyText(json, "title"), optionalText(json, "snippet")};
}

WhatMovedMention WhatMovedMention::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    return {anyText(json, "conversationId"), anyText(json, "title"), anyText(json, "snippet"),
            optionalText(json, "sentiment")};
}

WhatMoved WhatMoved::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    return {objectsOf<WhatMovedNote>(json, "notes"), objectsOf<WhatMovedMention>(json, "mentions"),
            LenientNumber::whole(JsonRead::find(json, "pendingActionsResolved")),
            LenientNumber::whole(JsonRead::find(json, "tasksCompleted"))};
}

bool WhatMoved::isEmpty() const
{
    return notes.isEmpty() && mentions.isEmpty() && pendingActionsResolved.value_or(0) == 0 &&
           tasksCompleted.value_or(0) == 0;
}

TouchedSubjectActivity TouchedSubjectActivity::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    return {anyText(json, "subjectName"), anyText(json, "relationship", QStringLiteral("UNKNOWN")),
            optionalText(json, "briefHeadline"), JsonRead::textElements(json, "briefBullets"),
            JsonRead::trueOnlyFlag(json, "untracked")};
}

WhoElseMoved WhoElseMoved::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    WhoElseMoved section;
    const std::optional<QString> framing = optionalText(json, "framing");
    if (framing == QStringLiteral("who-else-moved")) {
        section.framing = WhoElseMovedFraming::whoElseMoved;
    } else if (framing == QStringLiteral("what-your-dependencies-did")) {
        section.framing = WhoElseMovedFraming::whatYourDependenciesDid;
    }
    section.touchedSubjects = objectsOf<TouchedSubjectActivity>(json, "touchedSubjects");
    return section;
}

NextWeekAction NextWeekAction::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    NextWeekAction action{anyText(json, "title"), anyText(json, "rationale")};
    const std::optional<QString> tone = optionalText(json, "tone");
    static const std::pair<const char*, NextWeekActionTone> kTones[] = {
        {"critical", NextWeekActionTone::critical},
        {"warning", NextWeekActionTone::warning},
        {"info", NextWeekActionTone::info},
        {"success", NextWeekActionTone::success},
        {"neutral", NextWeekActionTone::neutral}};
    for (const auto& [name, value] : kTones) {
        if (tone == QLatin1String(name)) {
            action.tone = value;
        }
    }
    return action;
}

WhatIdDoNext WhatIdDoNext::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    return {objectsOf<NextWeekAction>(json, "actions")};
}

SubjectReport SubjectReport::fromJson(const Json& json)
{
    JsonRead::requireObject(json);
    (void)optionalText(json, "periodLabel");
    return {subjectReportSection<WhatImSeeing>(json, "whatImSeeing"),
            subjectReportSection<WhereYouStand>(json, "whereYouStand"),
            subjectReportSection<WhatMoved>(json, "whatMoved"),
            subjectReportSection<WhoElseMoved>(json, "whoElseMoved"),
            subjectReportSection<WhatIdDoNext>(json, "whatIdDoNextWeek")};
}
