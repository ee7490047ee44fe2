#pragma once

#include "models/report_detail.h"
#include "utils/timestamp.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The records of the reports index and of the list of special reports. Read-only; each reader
// takes an object and throws JsonReadError where a key read as optional text holds another type.
// Missing keys never fail; list entries that are not objects are passed over.

// The latest report of one period.
struct ReportSlot {
    QString id;
    QString summary;

    [[nodiscard]] static ReportSlot fromJson(const nlohmann::ordered_json& json);
};

struct SubjectRegion {
    std::optional<QString> state = {};
    std::optional<QString> district = {};

    [[nodiscard]] static SubjectRegion fromJson(const nlohmann::ordered_json& json);
};

struct SubjectReportRow {
    QString subjectId;
    QString subjectName;
    QString subjectCategory;
    std::optional<SubjectRegion> region = {};
    std::optional<ReportSlot> yesterday = {};
    std::optional<ReportSlot> lastWeek = {};
    std::optional<ReportSlot> lastMonth = {};
    // A number truncated toward zero; anything else (text included) 0.
    qint64 olderCount = 0;

    [[nodiscard]] static SubjectReportRow fromJson(const nlohmann::ordered_json& json);
};

struct GoalReportRow {
    QString goalId;
    QString goalName;
    QString anchorSubjectName;
    std::optional<ReportSlot> yesterday = {};
    std::optional<ReportSlot> lastWeek = {};
    std::optional<ReportSlot> lastMonth = {};
    qint64 olderCount = 0;

    [[nodiscard]] static GoalReportRow fromJson(const nlohmann::ordered_json& json);
};

struct ReportListItem {
    QString id;
    // "daily", "weekly", "monthly", "lifetime" in any case; anything else unknown.
    ReportPeriod period = ReportPeriod::unknown;

    [[nodiscard]] static ReportListItem fromJson(const nlohmann::ordered_json& json);
};

struct ReportGroup {
    QString subjectId;
    QList<ReportListItem> reports = {};

    [[nodiscard]] static ReportGroup fromJson(const nlohmann::ordered_json& json);
};

struct ReportsListResponse {
    QList<SubjectReportRow> subjects = {};
    QList<GoalReportRow> goals = {};
    // From "subjectGroups", else (when that is absent or null) "groups".
    QList<ReportGroup> subjectGroups = {};
    QList<ReportGroup> goalGroups = {};

    [[nodiscard]] static ReportsListResponse fromJson(const nlohmann::ordered_json& json);

    // The same list as subjectGroups.
    [[nodiscard]] const QList<ReportGroup>& groups() const { return subjectGroups; }
    [[nodiscard]] bool isEmpty() const;
};

enum class SpecialReportStatus { pending, processing, completed, failed, unknown };

// A one-off report (a mentions dossier, a social-media audit) with the route of its screen.
struct SpecialReportItem {
    QString id;
    QString capabilityLabel;
    QString title;
    std::optional<QString> subtitle = {};
    // Upper-cased: "PENDING", "PROCESSING" or "RUNNING", "COMPLETED", "FAILED"; else unknown.
    SpecialReportStatus status = SpecialReportStatus::unknown;
    // The time of reading when absent, not text or unparsable.
    Timestamp generatedAt = Timestamp::now();
    QString detailRoute;

    [[nodiscard]] static SpecialReportItem fromJson(const nlohmann::ordered_json& json);
};

struct SpecialReportsListResponse {
    // Empty when "rows" is not a list.
    QList<SpecialReportItem> rows = {};

    [[nodiscard]] static SpecialReportsListResponse fromJson(const nlohmann::ordered_json& json);
};
