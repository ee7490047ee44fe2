#include "theme/ui/elegant/question_card/confirmation_question.h"

#include "models/question_card_rules.h"
#include "theme/ui/elegant/question_card/question_card_shell.h"
#include "theme/ui/primary_button.h"
#include "theme/zoom_scope.h"

#include <QEvent>

#include <algorithm>

namespace {
// Places the two buttons: a right-aligned row (decline, confirm) from the row width, a
// full-width column (confirm, decline) below it.
class ConfirmationButtons final : public QWidget {
public:
    ConfirmationButtons(PrimaryButton* confirm, PrimaryButton* decline)
        : m_confirm(confirm)
        , m_decline(decline)
    {
        // Tab reaches the buttons in reading order of the row; the column reads confirm first.
        m_decline->setParent(this);
        m_confirm->setParent(this);
        // Not Fixed vertically: a fixed policy would cap the stacked height at the row's.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    [[nodiscard]] bool isRow(int width) const
    {
        return width >= ZoomScope::px(this, ConfirmationQuestion::kRowMinWidth);
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        const int w = m_decline->sizeHint().width() + m_confirm->sizeHint().width() + gap();
        return {std::max(w, int(ZoomScope::px(this, ConfirmationQuestion::kRowMinWidth))),
                buttonHeight()};
    }
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        return {
            std::max(m_decline->minimumSizeHint().width(), m_confirm->minimumSizeHint().width()),
            buttonHeight()};
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        return isRow(width) ? buttonHeight() : 2 * buttonHeight() + gap();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        place();
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
            updateGeometry();
            place();
        }
        QWidget::changeEvent(event);
    }

private:
    [[nodiscard]] int gap() const { return ZoomScope::pxi(this, ConfirmationQuestion::kGap); }
    [[nodiscard]] int buttonHeight() const
    {
        return std::max(m_confirm->sizeHint().height(), m_decline->sizeHint().height());
    }
    void place()
    {
        const int h = buttonHeight();
        if (isRow(width())) {
            const int confirmWidth = m_confirm->sizeHint().width();
            const int declineWidth = m_decline->sizeHint().width();
            m_confirm->setGeometry(width() - confirmWidth, 0, confirmWidth, h);
            m_decline->setGeometry(width() - confirmWidth - gap() - declineWidth, 0, declineWidth,
                                   h);
            setTabOrder(m_decline, m_confirm);
        } else {
            m_confirm->setGeometry(0, 0, width(), h);
            m_decline->setGeometry(0, h + gap(), width(), h);
            setTabOrder(m_confirm, m_decline);
        }
    }

    PrimaryButton* m_confirm;
    PrimaryButton* m_decline;
};

PrimaryButton* answerButton(const QString& label, const QString& name)
{
    auto* button = new PrimaryButton(label);
    button->setObjectName(name);
    button->setAccessibleName(label);
    button->setRadius(CornerRadii::all(QuestionCardShell::kButtonRadius));
    button->setHeight(QuestionCardShell::kButtonHeight);
    return button;
}
} // namespace

ConfirmationQuestion::ConfirmationQuestion(Params params, SubmitCallback onSubmit, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_onSubmit(std::move(onSubmit))
{
    setObjectName(QStringLiteral("ConfirmationQuestion"));
    m_confirm = answerButton(m_params.confirmLabel, QStringLiteral("confirm"));
    m_decline = answerButton(m_params.declineLabel, QStringLiteral("decline"));
    auto* buttons = new ConfirmationButtons(m_confirm, m_decline);
    QuestionCardShell::Params shell;
    shell.question = m_params.question;
    shell.rationale = m_params.rationale;
    shell.showSubmit = false;
    shell.isSubmitting = m_params.isSubmitting;
    m_shell = QuestionCardShell::fill(this, shell, buttons);
    refresh();
}

void ConfirmationQuestion::setSubmitting(bool submitting)
{
    m_params.isSubmitting = submitting;
    m_shell->setSubmitting(submitting);
    refresh();
}

void ConfirmationQuestion::refresh()
{
    if (m_params.isSubmitting) {
        m_confirm->setOnPressed({});
        m_decline->setOnPressed({});
        return;
    }
    m_confirm->setOnPressed([this] { fire(true); });
    m_decline->setOnPressed([this] { fire(false); });
}

void ConfirmationQuestion::fire(bool confirmed)
{
    if (m_params.isSubmitting) {
        return;
    }
    // A copy: the callback may delete this card.
    const SubmitCallback onSubmit = m_onSubmit;
    if (onSubmit) {
        onSubmit(QuestionCardRules::confirmationResponse(confirmed));
    }
}
