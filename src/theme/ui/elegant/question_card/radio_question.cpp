#include "theme/ui/elegant/question_card/radio_question.h"

#include "models/question_card_rules.h"

namespace {
ChoiceQuestion::Frame frameOf(const RadioQuestion::Params& params)
{
    return {params.question,
            params.rationale,
            params.options,
            QuestionOptionPill::Look::radio,
            params.allowFreeText ? QStringLiteral("Or describe in your own words") : QString(),
            params.isSubmitting};
}
} // namespace

RadioQuestion::RadioQuestion(Params params, SubmitCallback onSubmit, QWidget* parent)
    : ChoiceQuestion(frameOf(params), std::move(onSubmit), parent)
    , m_allowFreeText(params.allowFreeText)
    , m_picked(QuestionCardRules::initialRadioPick(options(), params.initialValue))
{
    setObjectName(QStringLiteral("RadioQuestion"));
    refresh();
}

void RadioQuestion::pillTapped(const QString& value)
{
    m_picked = value;
    refresh();
}

QStringList RadioQuestion::picks() const
{
    return m_picked ? QStringList{*m_picked} : QStringList();
}

bool RadioQuestion::canSubmit() const
{
    return QuestionCardRules::radioCanSubmit(m_picked, m_allowFreeText, otherText());
}
