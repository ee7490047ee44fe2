#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// An open question that the agent left in a proposal for the user: the routine, sequence and
// project proposals use this one record. Immutable; read only.
class ProposalAmbiguity final {
public:
    ProposalAmbiguity(QString field, QString question, std::optional<QString> suggestion = {})
        : m_field(std::move(field))
        , m_question(std::move(question))
        , m_suggestion(std::move(suggestion))
    {
    }

    // None without "field" or "question"; "suggestion" is read only when both are present. A
    // non-text value that is read is a type error.
    [[nodiscard]] static std::optional<ProposalAmbiguity>
    fromJson(const nlohmann::ordered_json& json);

    // The spec field in question.
    [[nodiscard]] const QString& field() const { return m_field; }
    // What the agent asks.
    [[nodiscard]] const QString& question() const { return m_question; }
    // The agent's suggested answer.
    [[nodiscard]] const std::optional<QString>& suggestion() const { return m_suggestion; }

private:
    QString m_field;
    QString m_question;
    std::optional<QString> m_suggestion;
};
