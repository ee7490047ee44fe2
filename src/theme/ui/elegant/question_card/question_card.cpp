#include "theme/ui/elegant/question_card/question_card.h"

#include "theme/ui/elegant/question_card/confirmation_question.h"
#include "theme/ui/elegant/question_card/multi_select_question.h"
#include "theme/ui/elegant/question_card/prose_question.h"
#include "theme/ui/elegant/question_card/radio_question.h"

#include <QVBoxLayout>

QuestionCard::QuestionCard(const Params& params, SubmitCallback onSubmit, QWidget* parent)
    : QWidget(parent)
    , m_kind(params.kind)
    , m_kindSubmitting(params.isSubmitting)
{
    setObjectName(QStringLiteral("QuestionCard"));
    switch (params.kind) {
    case QuestionCardKind::multiSelect: {
        auto* kind = new MultiSelectQuestion({params.question, params.options, params.rationale,
                                              params.minSelections, params.maxSelections,
                                              params.allowFreeText, params.isSubmitting},
                                             std::move(onSubmit));
        m_setSubmitting = [kind](bool on) { kind->setSubmitting(on); };
        m_content = kind;
        break;
    }
    case QuestionCardKind::radio: {
        auto* kind =
            new RadioQuestion({params.question, params.options, params.rationale,
                               params.initialValue, params.allowFreeText, params.isSubmitting},
                              std::move(onSubmit));
        m_setSubmitting = [kind](bool on) { kind->setSubmitting(on); };
        m_content = kind;
        break;
    }
    case QuestionCardKind::prose: {
        ProseQuestion::Params prose;
        prose.question = params.question;
        prose.rationale = params.rationale;
        prose.draft = params.initialValue.value_or(QString());
        prose.minLines = 3;
        prose.maxLines = 6;
        prose.allowEmpty = params.allowEmpty;
        prose.isSubmitting = params.isSubmitting;
        auto* kind = new ProseQuestion(prose, std::move(onSubmit));
        m_setSubmitting = [kind](bool on) { kind->setSubmitting(on); };
        m_content = kind;
        break;
    }
    case QuestionCardKind::confirmation: {
        ConfirmationQuestion::Params confirmation;
        confirmation.question = params.question;
        confirmation.rationale = params.rationale;
        confirmation.isSubmitting = params.isSubmitting;
        auto* kind = new ConfirmationQuestion(confirmation, std::move(onSubmit));
        m_setSubmitting = [kind](bool on) { kind->setSubmitting(on); };
        m_content = kind;
        break;
    }
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
}

QuestionCard::Params QuestionCard::paramsFrom(const QuestionCardPayloadV1& payload)
{
    Params params;
    params.kind = payload.kind();
    params.question = payload.question();
    params.options = payload.options();
    params.minSelections = payload.minSelections();
    params.maxSelections = payload.maxSelections();
    params.allowFreeText = payload.allowFreeText();
    params.allowEmpty = payload.allowEmpty();
    return params;
}

void QuestionCard::setSubmitting(bool submitting)
{
    m_kindSubmitting = submitting;
    m_setSubmitting(submitting);
}
