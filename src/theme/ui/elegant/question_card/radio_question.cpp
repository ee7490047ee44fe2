#include "theme/ui/elegant/question_card/radio_question.h"

#include "state/question_card_rules.h"
#include "theme/ui/elegant/question_card/question_card_shell.h"
#include "theme/ui/elegant/question_card/question_choice_body.h"

#include <QVBoxLayout>

RadioQuestion::RadioQuestion(Params params, SubmitCallback onSubmit, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_onSubmit(std::move(onSubmit))
{
    setObjectName(QStringLiteral("RadioQuestion"));
    m_params.options = QuestionCardRules::distinctOptions(m_params.options);
    m_picked = QuestionCardRules::initialRadioPick(m_params.options, m_params.initialValue);
    m_body = new QuestionChoiceBody(
        m_params.options, QuestionOptionPill::Look::radio,
        m_params.allowFreeText ? QStringLiteral("Or describe in your own words") : QString());
    QuestionCardShell::Params shell;
    shell.question = m_params.question;
    shell.rationale = m_params.rationale;
    shell.isSubmitting = m_params.isSubmitting;
    m_shell = new QuestionCardShell(shell, m_body);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_shell);
    connect(m_body, &QuestionChoiceBody::pillTapped, this, &RadioQuestion::pick);
    connect(m_body, &QuestionChoiceBody::otherTextChanged, this, &RadioQuestion::refresh);
    refresh();
}

void RadioQuestion::setSubmitting(bool submitting)
{
    m_params.isSubmitting = submitting;
    m_shell->setSubmitting(submitting);
}

void RadioQuestion::pick(const QString& value)
{
    m_picked = value;
    refresh();
}

void RadioQuestion::refresh()
{
    m_body->setPicked(m_picked ? QStringList{*m_picked} : QStringList());
    const bool canSubmit =
        QuestionCardRules::radioCanSubmit(m_picked, m_params.allowFreeText, m_body->otherText());
    m_shell->setOnSubmit(canSubmit ? std::function<void()>([this] { handleSubmit(); })
                                   : std::function<void()>());
}

void RadioQuestion::handleSubmit()
{
    const QuestionResponse response = QuestionCardRules::choiceResponse(
        m_picked ? QStringList{*m_picked} : QStringList(), m_body->otherText());
    // A copy: the callback may delete this card.
    const SubmitCallback onSubmit = m_onSubmit;
    if (onSubmit) {
        onSubmit(response);
    }
}
