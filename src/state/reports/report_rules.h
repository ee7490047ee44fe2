#pragma once

#include "models/report_detail.h"
#include "models/reports_list_response.h"
#include "models/subject_report.h"
#include "utils/timestamp.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The texts and choices of the reports index and of one report, apart from their widgets. Pure;
// "now" is read from Clock where a rule needs it.
namespace ReportRules {

// The four lists of the reports page, in this order.
enum class Kind { subjects, goals, mentions, socialMedia };

// "subjects", "goals", "mentions", "socialMedia"; also what a route names.
[[nodiscard]] QString kindName(Kind kind);
[[nodiscard]] std::optional<Kind> kindFromName(const QString& name);
[[nodiscard]] QString pageTitle(Kind kind);
// The intro card's page id ("reports.by-subject", ...), description and example.
[[nodiscard]] QString introId(Kind kind);
[[nodiscard]] QString introDescription(Kind kind);
[[nodiscard]] QString introExample(Kind kind);
// The empty panel's body.
[[nodiscard]] QString emptyText(Kind kind);
// The capability the special list asks for: "mentions_dossier" or "sm_audit"; none for the
// subjects and goals lists.
[[nodiscard]] std::optional<QString> specialCapability(Kind kind);

// The subject rows grouped for the index: region -> district -> rows (regions and districts in
// plain string order, rows in service order), and the rows without a region.
struct SubjectGroups {
    QMap<QString, QMap<QString, QList<SubjectReportRow>>> regions;
    QList<SubjectReportRow> ungrouped;
};
[[nodiscard]] SubjectGroups groupSubjects(const QList<SubjectReportRow>& rows);
// "1 Subject", "<n> Subjects".
[[nodiscard]] QString subjectCountLabel(qsizetype count);
[[nodiscard]] QString humanCategory(const QString& category);

// One line of a strip card.
struct StripLine {
    QString label;
    QString text;
    // Opens a report (a period line with a slot); empty otherwise.
    QString reportId;
    bool active = false;
};
// "Yesterday", "Last Week", "Last Month" and "Older reports".
[[nodiscard]] QList<StripLine> stripLines(const std::optional<ReportSlot>& yesterday,
                                          const std::optional<ReportSlot>& lastWeek,
                                          const std::optional<ReportSlot>& lastMonth,
                                          qint64 olderCount);
[[nodiscard]] QString archiveText(qint64 olderCount);

// Report detail.
enum class Tone { success, warning, critical, info, neutral };
enum class Section { whatImSeeing, whereYouStand, whatMoved, whoElseMoved, whatIdDoNext };
// The sections shown, in order; empty means the quiet-period card.
[[nodiscard]] QList<Section> shownSections(const SubjectReport& report);
[[nodiscard]] QString formatNumber(double value);
[[nodiscard]] QString metricLine(const GoalProgressItem& goal);
// "3d to go", "today", "overdue 2d": the days sent, else calendar days from now to the
// "horizonEnd" date; none without either.
[[nodiscard]] std::optional<QString> daysToHorizonLabel(const GoalProgressItem& goal);
[[nodiscard]] Tone goalStatusTone(const QString& status);
[[nodiscard]] std::optional<QString> countersLine(const WhatMoved& moved);
[[nodiscard]] Tone sentimentTone(const QString& sentiment);
// "Rival", "Vendor", "Dependency"; empty for any other relationship.
[[nodiscard]] QString relationshipLabel(const QString& relationship);
[[nodiscard]] Tone relationshipTone(const QString& relationship);
[[nodiscard]] QString whoElseMovedTitle(WhoElseMovedFraming framing);
[[nodiscard]] QString nextStepsTitle(ReportPeriod period);
// The chip label and tone of a next-week action.
[[nodiscard]] QString actionChipLabel(NextWeekActionTone tone);
[[nodiscard]] Tone actionTone(NextWeekActionTone tone);
// "just now", "<n> minute(s) ago", ... up to years, against Clock.
[[nodiscard]] QString timeAgo(const Timestamp& when);
[[nodiscard]] QString periodName(ReportPeriod period);

// The locations a report opens; each id enters the path as one encoded segment.
[[nodiscard]] QString reportLocation(const QString& reportId);
[[nodiscard]] QString goalLocation(const QString& goalId);
[[nodiscard]] QString noteLocation(const QString& noteId);
[[nodiscard]] QString conversationLocation(const QString& conversationId);

// The period menu of the self-dossier: (label, value) in menu order.
[[nodiscard]] QList<std::pair<QString, QString>> dossierPeriods();

} // namespace ReportRules
