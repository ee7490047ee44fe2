#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The reporting window of a report, in declared order.
enum class ReportPeriod { daily, weekly, monthly, lifetime, unknown };

// One report as its detail endpoint sends it: the parts that name and date it.
class ReportDetail final {
public:
    struct Fields {
        QString title = {};
        std::optional<QString> anchorSubjectName = {};
        ReportPeriod period = ReportPeriod::unknown;
        std::optional<QString> periodLabel = {};
    };

    explicit ReportDetail(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "title" (empty when absent), "anchorSubjectName", "period" and "periodLabel". A present
    // value of another type than text is a type error; the value handed in must be an object.
    [[nodiscard]] static ReportDetail fromJson(const nlohmann::ordered_json& json);
    // "weekly", "monthly" and "lifetime" in any case give that period; any other value, text or
    // not ("daily" included), gives unknown.
    [[nodiscard]] static ReportPeriod parsePeriod(const nlohmann::ordered_json& value);

    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const std::optional<QString>& anchorSubjectName() const
    {
        return m_f.anchorSubjectName;
    }
    [[nodiscard]] ReportPeriod period() const { return m_f.period; }
    [[nodiscard]] const std::optional<QString>& periodLabel() const { return m_f.periodLabel; }

private:
    Fields m_f;
};
