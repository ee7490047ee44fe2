#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// One entry of the goal library. Every field is read as any value's text, empty when absent.
// Immutable; read only.
class GoalLibraryEntry final {
public:
    struct Fields {
        // The entry's key in the library.
        QString tag = {};
        QString title = {};
        QString summary = {};
        QString category = {};
        QString metricLabel = {};
        QString targetHint = {};
        // One sentence saying what the user wants; the library page puts it into the chat
        // message that asks the agent to add the goal.
        QString intent = {};
    };

    explicit GoalLibraryEntry(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Fails only when json is not an object.
    [[nodiscard]] static GoalLibraryEntry fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& tag() const { return m_f.tag; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const QString& summary() const { return m_f.summary; }
    [[nodiscard]] const QString& category() const { return m_f.category; }
    [[nodiscard]] const QString& metricLabel() const { return m_f.metricLabel; }
    [[nodiscard]] const QString& targetHint() const { return m_f.targetHint; }
    [[nodiscard]] const QString& intent() const { return m_f.intent; }

private:
    Fields m_f;
};
