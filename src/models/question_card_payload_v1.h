#pragma once

#include "models/question_card_option.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// How a question card asks, in declaration order.
enum class QuestionCardKind {
    // Several of the options ("multi_select").
    multiSelect,
    // Exactly one option.
    radio,
    // A written answer.
    prose,
    // A yes or a no.
    confirmation,
};

// Exact comparison with "multi_select", "radio", "prose", "confirmation"; absent or any other
// text (the value name "multiSelect" included) gives none.
[[nodiscard]] std::optional<QuestionCardKind>
questionCardKindFromWire(const std::optional<QString>& text);
[[nodiscard]] QString wireString(QuestionCardKind kind);
// "QuestionCardKind.multiSelect", ...
[[nodiscard]] QString enumText(QuestionCardKind kind);

// The payload of a "question-card-v1" interrupt: a question, how it is asked, the options and
// the limits of the answer. Immutable; read only.
class QuestionCardPayloadV1 final {
public:
    struct Fields {
        QString question = {};
        QuestionCardKind kind = QuestionCardKind::prose;
        QList<QuestionCardOption> options = {};
        // No limit is invented when absent.
        std::optional<qint64> minSelections = {};
        std::optional<qint64> maxSelections = {};
        bool allowFreeText = false;
        bool allowEmpty = false;
    };

    explicit QuestionCardPayloadV1(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None when "question" or a listed "kind" is missing; then nothing else is read. A present
    // value of the wrong type is a type error (see the fields); options that are not objects or
    // lack a value or a label are left out, and the two flags are true only for the literal true.
    [[nodiscard]] static std::optional<QuestionCardPayloadV1>
    fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& question() const { return m_f.question; }
    [[nodiscard]] QuestionCardKind kind() const { return m_f.kind; }
    [[nodiscard]] const QList<QuestionCardOption>& options() const { return m_f.options; }
    [[nodiscard]] std::optional<qint64> minSelections() const { return m_f.minSelections; }
    [[nodiscard]] std::optional<qint64> maxSelections() const { return m_f.maxSelections; }
    [[nodiscard]] bool allowFreeText() const { return m_f.allowFreeText; }
    [[nodiscard]] bool allowEmpty() const { return m_f.allowEmpty; }

private:
    Fields m_f;
};
