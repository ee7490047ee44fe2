#pragma once

#include "models/question_card_option.h"
#include "models/question_card_payload_v1.h"
#include "models/question_response.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <functional>
#include <optional>

// The entry control for a structured question of the agent: shows the kind the question asks
// for (several picks, one pick, a written answer, yes or no) and hands the answer to onSubmit,
// once per press of an enabled submit or answer button. It sends nothing itself: the caller
// sends, shows progress with setSubmitting(true) and so blocks a second answer. The answer
// being composed lives as long as the card.
//
// Each kind takes only its parameters: the limits reach multi-select, allowFreeText
// multi-select and radio, allowEmpty the written answer (3 to 6 lines, default placeholder),
// initialValue radio (the starting pick) and the written answer (the starting text); yes/no is
// labelled "Yes" and "No".
class QuestionCard final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QuestionCardKind kind = QuestionCardKind::prose;
        QString question;
        QList<QuestionCardOption> options;
        std::optional<qint64> minSelections;
        std::optional<qint64> maxSelections;
        bool allowFreeText = false;
        bool allowEmpty = false;
        bool isSubmitting = false;
        std::optional<QString> rationale;
        std::optional<QString> initialValue;
    };
    using SubmitCallback = std::function<void(const QuestionResponse&)>;

    QuestionCard(const Params& params, SubmitCallback onSubmit, QWidget* parent = nullptr);

    // The parameters of a question as the service states it (no rationale, no initial value).
    [[nodiscard]] static Params paramsFrom(const QuestionCardPayloadV1& payload);

    // Keeps the answer being composed.
    void setSubmitting(bool submitting);
    [[nodiscard]] bool isSubmitting() const { return m_kindSubmitting; }
    [[nodiscard]] QuestionCardKind kind() const { return m_kind; }
    // The kind's control (MultiSelectQuestion, RadioQuestion, ProseQuestion or
    // ConfirmationQuestion).
    [[nodiscard]] QWidget* content() const { return m_content; }

private:
    QuestionCardKind m_kind;
    bool m_kindSubmitting = false;
    QWidget* m_content = nullptr;
    std::function<void(bool)> m_setSubmitting;
};
