#include "theme/ui/elegant/question_card/choice_question.h"

#include "models/question_card_rules.h"
#include "theme/ui/elegant/question_card/question_card_shell.h"
#include "theme/ui/elegant/question_card/question_choice_body.h"

ChoiceQuestion::ChoiceQuestion(Frame frame, SubmitCallback onSubmit, QWidget* parent)
    : QWidget(parent)
    , m_options(QuestionCardRules::distinctOptions(frame.options))
    , m_onSubmit(std::move(onSubmit))
{
    m_body = new QuestionChoiceBody(m_options, frame.look, frame.otherHint);
    QuestionCardShell::Params shell;
    shell.question = frame.question;
    shell.rationale = frame.rationale;
    shell.isSubmitting = frame.isSubmitting;
    m_shell = QuestionCardShell::fill(this, shell, m_body);
    connect(m_body, &QuestionChoiceBody::pillTapped, this,
            [this](const QString& value) { pillTapped(value); });
    connect(m_body, &QuestionChoiceBody::otherTextChanged, this, &ChoiceQuestion::refresh);
}

void ChoiceQuestion::setSubmitting(bool submitting)
{
    m_shell->setSubmitting(submitting);
}

QString ChoiceQuestion::otherText() const
{
    return m_body->otherText();
}

void ChoiceQuestion::refresh()
{
    m_body->setPicked(picks());
    m_body->setHint(hint());
    m_shell->setOnSubmit(canSubmit() ? std::function<void()>([this] { handleSubmit(); })
                                     : std::function<void()>());
}

void ChoiceQuestion::handleSubmit()
{
    const QuestionResponse response = QuestionCardRules::choiceResponse(picks(), otherText());
    // A copy: the callback may delete this card.
    const SubmitCallback onSubmit = m_onSubmit;
    if (onSubmit) {
        onSubmit(response);
    }
}
