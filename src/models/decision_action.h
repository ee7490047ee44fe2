#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One response option of a standing rule. The decision pages also build options directly when
// the user adds, edits, re-orders or deletes them, and send the whole list back. Immutable.
class DecisionAction final {
public:
    struct Fields {
        // Absent for an option not yet saved.
        std::optional<QString> id = {};
        // The response, as prose.
        QString prose = {};
        // 1..10 when read; taken as given when built directly.
        int relevanceScore = 5;
        // Position among the options.
        int sortOrder = 0;
        // True: the assistant asks the user first.
        std::optional<bool> requiresApproval = {};
    };

    explicit DecisionAction(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Fails on a non-text "id" or "prose" and a "requiresApproval" other than true or false.
    // "relevanceScore" never fails: a number is truncated, text holding a whole number is that
    // number, anything else is 5, and the result is clamped to 1..10. "sortOrder" is a number
    // truncated toward zero (and held within the range of int), anything else 0.
    [[nodiscard]] static DecisionAction fromJson(const nlohmann::ordered_json& json);
    // "id" and "requiresApproval" only when present.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const std::optional<QString>& id() const { return m_f.id; }
    [[nodiscard]] const QString& prose() const { return m_f.prose; }
    [[nodiscard]] int relevanceScore() const { return m_f.relevanceScore; }
    [[nodiscard]] int sortOrder() const { return m_f.sortOrder; }
    [[nodiscard]] std::optional<bool> requiresApproval() const { return m_f.requiresApproval; }

private:
    Fields m_f;
};
