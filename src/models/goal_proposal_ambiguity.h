#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// An open question of a goal proposal that the user answers before the goal is committed.
// Immutable; read only.
class GoalProposalAmbiguity final {
public:
    explicit GoalProposalAmbiguity(QString question)
        : m_question(std::move(question))
    {
    }

    // "question" is read as any value's text. "field" and "suggestion" are read and not kept; a
    // "suggestion" that is not text fails the reading.
    [[nodiscard]] static GoalProposalAmbiguity fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& question() const { return m_question; }

private:
    QString m_question;
};
