#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// What a routine proposal would create: an action run on a clock. Immutable.
class RoutineProposalSpecV1 final {
public:
    struct Fields {
        QString name = {};
        // What the routine is for.
        QString intent = {};
        // What it does on each run.
        QString action = {};
        // Its schedule as a cron expression.
        QString clockCron = {};
        // The zone in which the schedule is read.
        QString timezone = {};
        // The schedule in words.
        QString cadenceLabel = {};
    };

    explicit RoutineProposalSpecV1(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None without "name", "action" or "clockCron"; a non-text field is a type error.
    [[nodiscard]] static std::optional<RoutineProposalSpecV1>
    fromJson(const nlohmann::ordered_json& json);
    // All six keys in declaration order, always ("" for an empty field).
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // The name and the action the user gave in the card; an argument not given keeps its field.
    [[nodiscard]] RoutineProposalSpecV1 copyWith(std::optional<QString> name,
                                                 std::optional<QString> action) const;

    [[nodiscard]] const QString& name() const { return m_f.name; }
    [[nodiscard]] const QString& intent() const { return m_f.intent; }
    [[nodiscard]] const QString& action() const { return m_f.action; }
    [[nodiscard]] const QString& clockCron() const { return m_f.clockCron; }
    [[nodiscard]] const QString& timezone() const { return m_f.timezone; }
    [[nodiscard]] const QString& cadenceLabel() const { return m_f.cadenceLabel; }

private:
    Fields m_f;
};
