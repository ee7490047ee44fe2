#include "theme/ui/elegant/question_card/multi_select_question.h"

#include "models/question_card_rules.h"

namespace {
ChoiceQuestion::Frame frameOf(const MultiSelectQuestion::Params& params)
{
    return {params.question,
            params.rationale,
            params.options,
            QuestionOptionPill::Look::multiSelect,
            params.allowFreeText ? QStringLiteral("Add anything else worth knowing") : QString(),
            params.isSubmitting};
}
} // namespace

MultiSelectQuestion::MultiSelectQuestion(Params params, SubmitCallback onSubmit, QWidget* parent)
    : ChoiceQuestion(frameOf(params), std::move(onSubmit), parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("MultiSelectQuestion"));
    refresh();
}

void MultiSelectQuestion::pillTapped(const QString& value)
{
    m_picked.toggle(value);
    refresh();
}

bool MultiSelectQuestion::canSubmit() const
{
    return QuestionCardRules::multiSelectCanSubmit(m_picked.size(), m_params.minSelections,
                                                   m_params.allowFreeText, otherText());
}

QString MultiSelectQuestion::hint() const
{
    return QuestionCardRules::multiSelectHint(m_picked.size(), m_params.minSelections,
                                              m_params.maxSelections);
}
