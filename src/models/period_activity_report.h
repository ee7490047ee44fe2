#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// What the assistant did over one time window ("yesterday", "last_week", "last_month"), as
// the briefing view shows it. Read only.
class PeriodActivityReport final {
public:
    // "ready" when the report was written; empty for any other status.
    enum class Status { empty, ready };
    // Whom the report covers: everything, one subject or one module.
    enum class Scope { global, subject, module };

    struct Fields {
        Status status = Status::empty;
        Scope scope = Scope::global;
        std::optional<Timestamp> generatedAt = {};
        QString content = {};
        QString title = {};
        std::optional<QString> subjectName = {};
    };

    // No content: every field at its default.
    PeriodActivityReport();
    explicit PeriodActivityReport(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "generatedAt" parsed when it is text holding a date; "window" and "periodLabel" are not
    // kept. Never fails on a value of another type: it reads as absent.
    [[nodiscard]] static PeriodActivityReport fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] Status status() const { return m_f.status; }
    [[nodiscard]] Scope scope() const { return m_f.scope; }
    [[nodiscard]] const std::optional<Timestamp>& generatedAt() const { return m_f.generatedAt; }
    [[nodiscard]] const QString& content() const { return m_f.content; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const std::optional<QString>& subjectName() const { return m_f.subjectName; }

private:
    Fields m_f;
};
