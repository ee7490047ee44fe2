#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The answer to a question card as the service recorded it: "resolutionPayload" of an
// interrupt of kind "question-card-v1" resolved as answered. Immutable; read only.
class QuestionCardResolutionPayload final {
public:
    struct Fields {
        // The values of the chosen options.
        QStringList selectedValues = {};
        std::optional<QString> freeText = {};
        // The answer to a confirmation.
        std::optional<bool> confirmed = {};
    };

    QuestionCardResolutionPayload() = default;
    explicit QuestionCardResolutionPayload(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Always a record: non-text selected values are left out. A non-text "freeText" or a
    // "confirmed" other than true or false is a type error.
    [[nodiscard]] static QuestionCardResolutionPayload fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QStringList& selectedValues() const { return m_f.selectedValues; }
    [[nodiscard]] const std::optional<QString>& freeText() const { return m_f.freeText; }
    [[nodiscard]] std::optional<bool> confirmed() const { return m_f.confirmed; }

private:
    Fields m_f;
};
