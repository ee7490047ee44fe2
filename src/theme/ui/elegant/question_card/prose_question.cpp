#include "theme/ui/elegant/question_card/prose_question.h"

#include "models/question_card_rules.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/question_card/question_card_shell.h"

ProseQuestion::ProseQuestion(Params params, SubmitCallback onSubmit, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_onSubmit(std::move(onSubmit))
{
    setObjectName(QStringLiteral("ProseQuestion"));
    m_field = new ElegantTextField;
    m_field->setObjectName(QStringLiteral("answer"));
    m_field->setKeyboardType(ElegantTextField::KeyboardType::multiline);
    m_field->setTextCapitalization(ElegantTextField::Capitalization::sentences);
    m_field->setMinLines(m_params.minLines);
    m_field->setMaxLines(m_params.maxLines);
    const QString placeholder =
        m_params.placeholder.value_or(QString::fromUtf8(kDefaultPlaceholder));
    m_field->setHintText(placeholder);
    m_field->setAccessibleName(m_params.question.isEmpty() ? placeholder : m_params.question);
    m_field->setText(m_params.draft);
    QuestionCardShell::Params shell;
    shell.question = m_params.question;
    shell.rationale = m_params.rationale;
    shell.isSubmitting = m_params.isSubmitting;
    m_shell = QuestionCardShell::fill(this, shell, m_field);
    connect(m_field, &ElegantTextField::textEdited, this, &ProseQuestion::refresh);
    refresh();
}

void ProseQuestion::setSubmitting(bool submitting)
{
    m_params.isSubmitting = submitting;
    m_shell->setSubmitting(submitting);
}

void ProseQuestion::refresh()
{
    const bool canSubmit = QuestionCardRules::proseCanSubmit(m_params.allowEmpty, m_field->text());
    m_shell->setOnSubmit(canSubmit ? std::function<void()>([this] { handleSubmit(); })
                                   : std::function<void()>());
}

void ProseQuestion::handleSubmit()
{
    const QuestionResponse response = QuestionCardRules::proseResponse(m_field->text());
    // A copy: the callback may delete this card.
    const SubmitCallback onSubmit = m_onSubmit;
    if (onSubmit) {
        onSubmit(response);
    }
}
