#include "theme/ui/elegant/question_card/multi_select_question.h"

#include "state/question_card_rules.h"
#include "theme/ui/elegant/question_card/question_card_shell.h"
#include "theme/ui/elegant/question_card/question_choice_body.h"

#include <QVBoxLayout>

MultiSelectQuestion::MultiSelectQuestion(Params params, SubmitCallback onSubmit, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_onSubmit(std::move(onSubmit))
{
    setObjectName(QStringLiteral("MultiSelectQuestion"));
    m_params.options = QuestionCardRules::distinctOptions(m_params.options);
    m_body = new QuestionChoiceBody(
        m_params.options, QuestionOptionPill::Look::multiSelect,
        m_params.allowFreeText ? QStringLiteral("Add anything else worth knowing") : QString());
    QuestionCardShell::Params shell;
    shell.question = m_params.question;
    shell.rationale = m_params.rationale;
    shell.isSubmitting = m_params.isSubmitting;
    m_shell = new QuestionCardShell(shell, m_body);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_shell);
    connect(m_body, &QuestionChoiceBody::pillTapped, this, &MultiSelectQuestion::toggle);
    connect(m_body, &QuestionChoiceBody::otherTextChanged, this, &MultiSelectQuestion::refresh);
    refresh();
}

void MultiSelectQuestion::setSubmitting(bool submitting)
{
    m_params.isSubmitting = submitting;
    m_shell->setSubmitting(submitting);
}

void MultiSelectQuestion::toggle(const QString& value)
{
    m_picked.toggle(value);
    refresh();
}

void MultiSelectQuestion::refresh()
{
    m_body->setPicked(m_picked.values());
    m_body->setHint(QuestionCardRules::multiSelectHint(m_picked.size(), m_params.minSelections,
                                                       m_params.maxSelections));
    const bool canSubmit = QuestionCardRules::multiSelectCanSubmit(
        m_picked.size(), m_params.minSelections, m_params.allowFreeText, m_body->otherText());
    m_shell->setOnSubmit(canSubmit ? std::function<void()>([this] { handleSubmit(); })
                                   : std::function<void()>());
}

void MultiSelectQuestion::handleSubmit()
{
    const QuestionResponse response =
        QuestionCardRules::choiceResponse(m_picked.values(), m_body->otherText());
    // A copy: the callback may delete this card.
    const SubmitCallback onSubmit = m_onSubmit;
    if (onSubmit) {
        onSubmit(response);
    }
}
