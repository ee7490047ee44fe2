#pragma once

#include "models/question_card_option.h"
#include "theme/ui/elegant/question_card/choice_question.h"

#include <QList>
#include <QString>

#include <optional>

// A question answered by picking one option (and, with free text, an "Other" text). A tap
// picks its option and drops the previous pick; there is no way back to no pick. Starts with
// `initialValue` picked when an option has exactly that value. "Continue" is enabled with a
// pick or a non-blank "Other" text. Options repeating an earlier value are left out.
class RadioQuestion final : public ChoiceQuestion {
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

    RadioQuestion(Params params, SubmitCallback onSubmit, QWidget* parent = nullptr);

    [[nodiscard]] std::optional<QString> pickedValue() const { return m_picked; }

protected:
    void pillTapped(const QString& value) override;
    [[nodiscard]] QStringList picks() const override;
    [[nodiscard]] bool canSubmit() const override;

private:
    bool m_allowFreeText = false;
    std::optional<QString> m_picked;
};
