#pragma once

#include "models/question_card_option.h"
#include "models/question_response.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QuestionCardShell;
class QuestionChoiceBody;

// A question answered by picking one option (and, with free text, an "Other" text). A tap
// picks its option and drops the previous pick; there is no way back to no pick. Starts with
// `initialValue` picked when an option has exactly that value. "Continue" is enabled with a
// pick or a non-blank "Other" text. Options repeating an earlier value are left out.
class RadioQuestion final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString question;
        QList<QuestionCardOption> options;
        std::optional<QString> rationale;
        std::optional<QString> initialValue;
        bool allowFreeText = false;
        bool isSubmitting = false;
    };
    using SubmitCallback = std::function<void(const QuestionResponse&)>;

    RadioQuestion(Params params, SubmitCallback onSubmit, QWidget* parent = nullptr);

    void setSubmitting(bool submitting);
    [[nodiscard]] std::optional<QString> pickedValue() const { return m_picked; }
    [[nodiscard]] QuestionCardShell* shell() const { return m_shell; }
    [[nodiscard]] QuestionChoiceBody* body() const { return m_body; }

private:
    void pick(const QString& value);
    void refresh();
    void handleSubmit();

    Params m_params;
    SubmitCallback m_onSubmit;
    std::optional<QString> m_picked;
    QuestionCardShell* m_shell = nullptr;
    QuestionChoiceBody* m_body = nullptr;
};
