#pragma once

#include "models/picked_values.h"
#include "models/question_card_option.h"
#include "theme/ui/elegant/question_card/choice_question.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// A question answered by picking several options (and, with free text, an "Other" text). Picks
// are kept in picking order; a tap toggles, also while submitting. "Continue" is enabled with at
// least the minimum picks (1 when none is given) or a non-blank "Other" text; the suggested
// maximum only adds a hint. Options repeating an earlier value are left out.
class MultiSelectQuestion final : public ChoiceQuestion {
    Q_OBJECT
public:
    struct Params {
        QString question;
        QList<QuestionCardOption> options;
        std::optional<QString> rationale;
        std::optional<qint64> minSelections;
        std::optional<qint64> maxSelections;
        bool allowFreeText = false;
        bool isSubmitting = false;
    };

    MultiSelectQuestion(Params params, SubmitCallback onSubmit, QWidget* parent = nullptr);

    [[nodiscard]] QStringList pickedValues() const { return m_picked.values(); }

protected:
    void pillTapped(const QString& value) override;
    [[nodiscard]] QStringList picks() const override { return m_picked.values(); }
    [[nodiscard]] bool canSubmit() const override;
    [[nodiscard]] QString hint() const override;

private:
    Params m_params;
    PickedValues m_picked;
};
