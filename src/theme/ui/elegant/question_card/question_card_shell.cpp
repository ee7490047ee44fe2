#include "theme/ui/elegant/question_card/question_card_shell.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/elegant/surfaces/elegant_hitl_card.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

QuestionCardShell* QuestionCardShell::fill(QWidget* host, const Params& params, QWidget* body)
{
    auto* shell = new QuestionCardShell(params, body);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shell);
    return shell;
}

QuestionCardShell::QuestionCardShell(const Params& params, QWidget* body, QWidget* parent)
    : QWidget(parent)
    , m_params(params)
    , m_body(body)
{
    setObjectName(QStringLiteral("QuestionCardShell"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_card = new ElegantHitlCard(QMarginsF(kPadding, kPadding, kPadding, kPadding));
    outer->addWidget(m_card);
    QVBoxLayout* column = m_card->column();
    column->setSpacing(0);

    if (!params.question.isEmpty()) {
        m_question =
            new StyledTextLabel(params.question, AppTheme::bodyMedium, LabelStyles::primary);
        m_question->setObjectName(QStringLiteral("question"));
        column->addWidget(m_question);
        if (params.rationale && !params.rationale->isEmpty()) {
            column->addWidget(new ScaledGap(kRationaleGap));
            m_rationale =
                new StyledTextLabel(*params.rationale, AppTheme::labelSmall, LabelStyles::tertiary);
            m_rationale->setObjectName(QStringLiteral("rationale"));
            column->addWidget(m_rationale);
        }
        column->addWidget(new ScaledGap(kBodyGap));
        setAccessibleName(params.question);
    }
    if (m_body) {
        column->addWidget(m_body);
    }
    if (params.showSubmit) {
        column->addWidget(new ScaledGap(kSubmitGap));
        m_submit = new PrimaryButton;
        m_submit->setObjectName(QStringLiteral("submit"));
        m_submit->setRadius(CornerRadii::all(kButtonRadius));
        m_submit->setHeight(kButtonHeight);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        row->addWidget(m_submit);
        column->addLayout(row);
        refreshButton();
    }
}

void QuestionCardShell::setOnSubmit(std::function<void()> onSubmit)
{
    m_onSubmit = std::move(onSubmit);
    refreshButton();
}

void QuestionCardShell::setSubmitting(bool submitting)
{
    if (m_params.isSubmitting != submitting) {
        m_params.isSubmitting = submitting;
        refreshButton();
    }
}

void QuestionCardShell::refreshButton()
{
    if (!m_submit) {
        return;
    }
    m_submit->setText(m_params.isSubmitting ? QStringLiteral("Saving…") : m_params.submitLabel);
    m_submit->setAccessibleName(m_submit->text());
    if (m_params.isSubmitting || !m_onSubmit) {
        m_submit->setOnPressed({});
        return;
    }
    m_submit->setOnPressed([this] {
        // A copy: the callback may delete the card and with it this shell.
        const std::function<void()> onSubmit = m_onSubmit;
        onSubmit();
    });
}
