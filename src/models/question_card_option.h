#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One option of a question card. Immutable.
class QuestionCardOption final {
public:
    // The onboarding steps use one text as both value and label.
    QuestionCardOption(QString value, QString label, std::optional<QString> description = {})
        : m_value(std::move(value))
        , m_label(std::move(label))
        , m_description(std::move(description))
    {
    }

    // None unless "value" and "label" are both present; only then are the value, the label and
    // "description" read, each as text (another type is a type error).
    [[nodiscard]] static std::optional<QuestionCardOption>
    fromJson(const nlohmann::ordered_json& json);

    // What the answer sends back.
    [[nodiscard]] const QString& value() const { return m_value; }
    // What the card shows.
    [[nodiscard]] const QString& label() const { return m_label; }
    [[nodiscard]] const std::optional<QString>& description() const { return m_description; }

private:
    QString m_value;
    QString m_label;
    std::optional<QString> m_description;
};
