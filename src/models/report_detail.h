#pragma once

#include "models/subject_report.h"
#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// What a report is about.
enum class ReportKind { goal, subject, unknown };

// The reporting window of a report, in declared order.
enum class ReportPeriod { daily, weekly, monthly, lifetime, unknown };

// One periodic report as its detail endpoint sends it: the head that names and dates it and,
// when sent, its body.
class ReportDetail final {
public:
    struct Fields {
        QString id = {};
        QString title = {};
        ReportKind kind = ReportKind::subject;
        std::optional<QString> anchorSubjectName = {};
        ReportPeriod period = ReportPeriod::unknown;
        std::optional<QString> periodLabel = {};
        Timestamp generatedAt = Timestamp::now();
        std::optional<SubjectReport> report = {};
    };

    explicit ReportDetail(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "id" any value as text; "title" text (empty when absent); "kind" "goal" in any case is a
    // goal report, anything else a subject report; "generatedAt" the time of reading when it is
    // absent or does not parse; "report" read only when it is an object. A present
    // "anchorSubjectName", "periodLabel", "kind" or "anchorSubjectId" that is not text, a
    // "title" that is not text, or an "anchorPrimitiveAvailable" that is not a flag, fails the
    // reading (JsonReadError), as does a failure inside the report.
    [[nodiscard]] static ReportDetail fromJson(const nlohmann::ordered_json& json);
    // "weekly", "monthly" and "lifetime" in any case give that period; any other value, text or
    // not ("daily" included), gives unknown.
    [[nodiscard]] static ReportPeriod parsePeriod(const nlohmann::ordered_json& value);

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] ReportKind kind() const { return m_f.kind; }
    [[nodiscard]] const std::optional<QString>& anchorSubjectName() const
    {
        return m_f.anchorSubjectName;
    }
    [[nodiscard]] ReportPeriod period() const { return m_f.period; }
    [[nodiscard]] const std::optional<QString>& periodLabel() const { return m_f.periodLabel; }
    [[nodiscard]] const Timestamp& generatedAt() const { return m_f.generatedAt; }
    [[nodiscard]] const std::optional<SubjectReport>& report() const { return m_f.report; }

private:
    Fields m_f;
};
