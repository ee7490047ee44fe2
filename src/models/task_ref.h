#pragma once

#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Another task that a task depends on or blocks. Read only.
class TaskRef final {
public:
    struct Fields {
        // The id of the dependency itself, not of either task.
        QString dependencyId = {};
        // The other task's id.
        QString id = {};
        QString title = {};
        QString status = QStringLiteral("PENDING");
        std::optional<Timestamp> dueDate = {};
    };

    explicit TaskRef(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // The texts are the text form of any value; a "dueDate" that is not ISO-8601 text reads as
    // absent. Fails only for a value too deeply nested to turn into text (a format error).
    [[nodiscard]] static TaskRef fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& dependencyId() const { return m_f.dependencyId; }
    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const QString& status() const { return m_f.status; }
    [[nodiscard]] const std::optional<Timestamp>& dueDate() const { return m_f.dueDate; }

private:
    Fields m_f;
};
