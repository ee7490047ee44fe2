#include "state/reports/report_rules.h"

#include "utils/clock.h"
#include "utils/calendar_days.h"

#include <QDateTime>
#include <QUrl>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace ReportRules {

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::subjects:
        return u"subjects"_s;
    case Kind::goals:
        return u"goals"_s;
    case Kind::mentions:
        return u"mentions"_s;
    case Kind::socialMedia:
        return u"socialMedia"_s;
    }
    return {};
}

std::optional<Kind> kindFromName(const QString& name)
{
    for (Kind kind : {Kind::subjects, Kind::goals, Kind::mentions, Kind::socialMedia}) {
        if (kindName(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

QString pageTitle(Kind kind)
{
    switch (kind) {
    case Kind::subjects:
        return u"Subjects I'm Tracking"_s;
    case Kind::goals:
        return u"Goals we are pursuing"_s;
    case Kind::mentions:
        return u"Your digital Mentions"_s;
    case Kind::socialMedia:
        return u"Your Social Media"_s;
    }
    return {};
}

QString introId(Kind kind)
{
    switch (kind) {
    case Kind::subjects:
        return u"reports.by-subject"_s;
    case Kind::goals:
        return u"reports.by-goal"_s;
    case Kind::mentions:
        return u"reports.mentions"_s;
    case Kind::socialMedia:
        return u"reports.social"_s;
    }
    return {};
}

QString introDescription(Kind kind)
{
    switch (kind) {
    case Kind::subjects:
        return u"Daily, weekly and monthly memos I write you on each Subject you operate. "
               "Yesterday's snapshot, last week's read, last month's wrap. Scroll to dig in."_s;
    case Kind::goals:
        return u"Daily, weekly and monthly memos I write you on every Goal you're driving. Each "
               "card shows the latest snapshot per period, with the older archive folded behind "
               "it."_s;
    case Kind::mentions:
        return u"Every place I find you mentioned across news and social, gathered into one "
               "dossier. Who talked about you, on which platform, and how the sentiment ran."_s;
    case Kind::socialMedia:
        return u"Full audit of your social-media accounts \u2014 what's working, what's slipping, "
               "and how you stack against the competitors I'm watching alongside you."_s;
    }
    return {};
}

QString introExample(Kind kind)
{
    switch (kind) {
    case Kind::subjects:
        return u"Monday morning \u2014 open Vijayawada Central, scan last week's read, drill in "
               "if anything shifted on the ground."_s;
    case Kind::goals:
        return u"Monday morning \u2014 open the Hire 3 senior ICs goal, scan last week's synth, "
               "drill in if a hire is at risk."_s;
    case Kind::mentions:
        return u"Friday afternoon \u2014 pull up the latest dossier, see which outlets and "
               "handles talked about you this week and how the tone ran."_s;
    case Kind::socialMedia:
        return u"Start of the month \u2014 open the latest audit, see which accounts are pulling "
               "their weight and which need attention against your competitors."_s;
    }
    return {};
}

QString emptyText(Kind kind)
{
    switch (kind) {
    case Kind::subjects:
    case Kind::goals:
        return u"I'll have your first reports here every Monday morning. The Sunday cron sweeps "
               "your goals and Subjects then."_s;
    case Kind::mentions:
        return u"No mentions dossiers yet. Tap below to have me compile a fresh one. Anything I "
               "find about you across news and social lands here."_s;
    case Kind::socialMedia:
        return u"No audits yet. I run one when you ask, what's working on your accounts, what's "
               "slipping, and how you stack against your competitors."_s;
    }
    return {};
}

std::optional<QString> specialCapability(Kind kind)
{
    switch (kind) {
    case Kind::mentions:
        return u"mentions_dossier"_s;
    case Kind::socialMedia:
        return u"sm_audit"_s;
    case Kind::subjects:
    case Kind::goals:
        break;
    }
    return std::nullopt;
}

SubjectGroups groupSubjects(const QList<SubjectReportRow>& rows)
{
    SubjectGroups groups;
    for (const SubjectReportRow& row : rows) {
        const bool hasState = row.region && row.region->state;
        const bool hasDistrict = row.region && row.region->district;
        if (!hasState && !hasDistrict) {
            groups.ungrouped.append(row);
            continue;
        }
        const QString region = hasState ? *row.region->state : u"Other"_s;
        const QString district = hasDistrict ? *row.region->district : u"Other"_s;
        groups.regions[region][district].append(row);
    }
    return groups;
}

QString subjectCountLabel(qsizetype count)
{
    return count == 1 ? u"1 Subject"_s : u"%1 Subjects"_s.arg(count);
}

QString humanCategory(const QString& category)
{
    static const QList<std::pair<QString, QString>> names = {
        {u"PERSON"_s, u"Person"_s}, {u"ORGANIZATION"_s, u"Organization"_s},
        {u"REGION"_s, u"Region"_s}, {u"SELF"_s, u"You"_s},
        {u"EVENT"_s, u"Event"_s},   {u"PHENOMENON"_s, u"Phenomenon"_s},
        {u"TOPIC"_s, u"Topic"_s},   {u"AREA"_s, u"Business area"_s},
    };
    const QString upper = category.toUpper();
    for (const auto& [key, name] : names) {
        if (key == upper) {
            return name;
        }
    }
    return category;
}

QString archiveText(qint64 olderCount)
{
    if (olderCount <= 0) {
        return u"None yet"_s;
    }
    return olderCount == 1 ? u"1 older report in the archive"_s
                           : u"%1 older reports in the archive"_s.arg(olderCount);
}

QList<StripLine> stripLines(const std::optional<ReportSlot>& yesterday,
                            const std::optional<ReportSlot>& lastWeek,
                            const std::optional<ReportSlot>& lastMonth, qint64 olderCount)
{
    QList<StripLine> lines;
    const auto period = [&lines](const QString& label, const std::optional<ReportSlot>& slot) {
        StripLine line;
        line.label = label;
        line.active = slot.has_value();
        line.text = slot && !slot->summary.isEmpty() ? slot->summary : u"\u2014"_s;
        line.reportId = slot ? slot->id : QString();
        lines.append(line);
    };
    period(u"Yesterday"_s, yesterday);
    period(u"Last Week"_s, lastWeek);
    period(u"Last Month"_s, lastMonth);
    lines.append({u"Older reports"_s, archiveText(olderCount), QString(), olderCount > 0});
    return lines;
}

QList<Section> shownSections(const SubjectReport& report)
{
    QList<Section> sections;
    if (const auto& seeing = report.whatImSeeing;
        seeing && (!seeing->headline.value_or(QString()).isEmpty() || !seeing->bullets.isEmpty())) {
        sections.append(Section::whatImSeeing);
    }
    if (report.whereYouStand && !report.whereYouStand->goals.isEmpty()) {
        sections.append(Section::whereYouStand);
    }
    if (report.whatMoved && !report.whatMoved->isEmpty()) {
        sections.append(Section::whatMoved);
    }
    if (report.whoElseMoved && !report.whoElseMoved->touchedSubjects.isEmpty()) {
        sections.append(Section::whoElseMoved);
    }
    if (report.whatIdDoNextWeek) {
        sections.append(Section::whatIdDoNext);
    }
    return sections;
}

QString formatNumber(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15) {
        return QString::number(static_cast<qint64>(value));
    }
    return QString::number(value, 'f', 2);
}

QString metricLine(const GoalProgressItem& goal)
{
    QStringList parts{goal.metricName};
    const QString unit = goal.metricUnit.value_or(QString()).trimmed();
    const QString description = goal.targetDescription.value_or(QString()).trimmed();
    if (goal.targetValue) {
        QString target = u"Target: "_s + formatNumber(*goal.targetValue);
        if (!unit.isEmpty()) {
            target += u' ' + unit;
        }
        parts.append(target);
    } else if (!description.isEmpty()) {
        parts.append(u"Target: "_s + description);
    }
    return parts.join(u"  \u00b7  "_s);
}

std::optional<QString> daysToHorizonLabel(const GoalProgressItem& goal)
{
    std::optional<qint64> days = goal.daysToHorizon;
    if (!days && goal.horizonEnd) {
        QDateTime end = QDateTime::fromString(*goal.horizonEnd, Qt::ISODateWithMs);
        if (!end.isValid()) {
            end = QDateTime::fromString(*goal.horizonEnd, Qt::ISODate);
        }
        if (end.isValid()) {
            days = calendarDaysBetween(QDateTime::fromMSecsSinceEpoch(Clock::nowMillis()), end);
        }
    }
    if (!days) {
        return std::nullopt;
    }
    if (*days > 0) {
        return u"%1d to go"_s.arg(*days);
    }
    if (*days == 0) {
        return u"today"_s;
    }
    return u"overdue %1d"_s.arg(-*days);
}

Tone goalStatusTone(const QString& status)
{
    const QString lower = status.toLower();
    if (lower == u"on_pace" || lower == u"achieved") {
        return Tone::success;
    }
    if (lower == u"off_pace") {
        return Tone::warning;
    }
    if (lower == u"active") {
        return Tone::info;
    }
    return Tone::neutral;
}

std::optional<QString> countersLine(const WhatMoved& moved)
{
    QStringList parts;
    const qint64 resolved = moved.pendingActionsResolved.value_or(0);
    const qint64 completed = moved.tasksCompleted.value_or(0);
    if (resolved > 0) {
        parts.append(resolved == 1 ? u"1 pending action resolved"_s
                                   : u"%1 pending actions resolved"_s.arg(resolved));
    }
    if (completed > 0) {
        parts.append(completed == 1 ? u"1 task completed"_s
                                    : u"%1 tasks completed"_s.arg(completed));
    }
    if (parts.isEmpty()) {
        return std::nullopt;
    }
    return parts.join(u"  \u00b7  "_s);
}

Tone sentimentTone(const QString& sentiment)
{
    const QString lower = sentiment.trimmed().toLower();
    if (lower == u"positive" || lower == u"supportive") {
        return Tone::success;
    }
    if (lower == u"negative" || lower == u"critical" || lower == u"hostile") {
        return Tone::critical;
    }
    if (lower == u"mixed" || lower == u"concerned") {
        return Tone::warning;
    }
    return Tone::info;
}

QString relationshipLabel(const QString& relationship)
{
    const QString upper = relationship.toUpper();
    if (upper == u"RIVAL") {
        return u"Rival"_s;
    }
    if (upper == u"VENDOR") {
        return u"Vendor"_s;
    }
    if (upper == u"DEPENDENCY") {
        return u"Dependency"_s;
    }
    return {};
}

Tone relationshipTone(const QString& relationship)
{
    return relationship.toUpper() == u"RIVAL" ? Tone::warning : Tone::info;
}

QString whoElseMovedTitle(WhoElseMovedFraming framing)
{
    switch (framing) {
    case WhoElseMovedFraming::whoElseMoved:
        return u"Who else moved"_s;
    case WhoElseMovedFraming::whatYourDependenciesDid:
        return u"What your dependencies did"_s;
    case WhoElseMovedFraming::whoElseMattered:
        return u"Who else mattered"_s;
    }
    return {};
}

QString nextStepsTitle(ReportPeriod period)
{
    switch (period) {
    case ReportPeriod::daily:
        return u"What I'd do today"_s;
    case ReportPeriod::weekly:
        return u"What I'd do next week"_s;
    case ReportPeriod::monthly:
        return u"What I'd do next month"_s;
    case ReportPeriod::lifetime:
    case ReportPeriod::unknown:
        break;
    }
    return u"What I'd do next period"_s;
}

QString actionChipLabel(NextWeekActionTone tone)
{
    switch (tone) {
    case NextWeekActionTone::critical:
        return u"Now"_s;
    case NextWeekActionTone::warning:
        return u"Soon"_s;
    case NextWeekActionTone::info:
        return u"Plan"_s;
    case NextWeekActionTone::success:
        return u"Lean in"_s;
    case NextWeekActionTone::neutral:
    case NextWeekActionTone::unknown:
        break;
    }
    return u"Note"_s;
}

Tone actionTone(NextWeekActionTone tone)
{
    switch (tone) {
    case NextWeekActionTone::critical:
        return Tone::critical;
    case NextWeekActionTone::warning:
        return Tone::warning;
    case NextWeekActionTone::info:
        return Tone::info;
    case NextWeekActionTone::success:
        return Tone::success;
    case NextWeekActionTone::neutral:
    case NextWeekActionTone::unknown:
        break;
    }
    return Tone::neutral;
}

QString timeAgo(const Timestamp& when)
{
    const qint64 seconds = (Clock::nowMicros() - when.toMicrosSinceEpoch()) / 1000000;
    const auto ago = [](qint64 n, const QString& unit) {
        return n == 1 ? u"1 %1 ago"_s.arg(unit) : u"%1 %2s ago"_s.arg(n).arg(unit);
    };
    if (seconds < 60) {
        return u"just now"_s;
    }
    const qint64 minutes = seconds / 60;
    if (minutes < 60) {
        return ago(minutes, u"minute"_s);
    }
    const qint64 hours = minutes / 60;
    if (hours < 24) {
        return ago(hours, u"hour"_s);
    }
    const qint64 days = hours / 24;
    if (days < 7) {
        return ago(days, u"day"_s);
    }
    if (days < 30) {
        return ago(days / 7, u"week"_s);
    }
    if (days < 365) {
        return ago(days / 30, u"month"_s);
    }
    return ago(days / 365, u"year"_s);
}

QString periodName(ReportPeriod period)
{
    switch (period) {
    case ReportPeriod::daily:
        return u"daily"_s;
    case ReportPeriod::weekly:
        return u"weekly"_s;
    case ReportPeriod::monthly:
        return u"monthly"_s;
    case ReportPeriod::lifetime:
        return u"lifetime"_s;
    case ReportPeriod::unknown:
        break;
    }
    return u"unknown"_s;
}

namespace {

QString locationWithSegment(const QString& prefix, const QString& id)
{
    // An id that would leave its segment ("", ".", "..") opens nothing.
    if (id.isEmpty() || id == u"." || id == u"..") {
        return {};
    }
    return prefix + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

} // namespace

QString reportLocation(const QString& reportId)
{
    return locationWithSegment(u"/reports/"_s, reportId);
}

QString goalLocation(const QString& goalId)
{
    return locationWithSegment(u"/goals/"_s, goalId);
}

QString noteLocation(const QString& noteId)
{
    return locationWithSegment(u"/notes/"_s, noteId);
}

QString conversationLocation(const QString& conversationId)
{
    return locationWithSegment(u"/conversation/"_s, conversationId);
}

QList<std::pair<QString, QString>> dossierPeriods()
{
    return {{u"Last 24 hours"_s, u"1d"_s},
            {u"Last 7 days"_s, u"7d"_s},
            {u"Last 30 days"_s, u"30d"_s},
            {u"All time (up to a year)"_s, u"1y"_s}};
}

} // namespace ReportRules
