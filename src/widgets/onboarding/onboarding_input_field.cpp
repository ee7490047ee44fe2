#include "widgets/onboarding/onboarding_input_field.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "utils/text_controller.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

OnboardingInputField::OnboardingInputField(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    m_text = new TextController(m_params.initialText.value_or(QString()), this);
    m_hasText = !m_text->text().trimmed().isEmpty();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(this, 8));
    auto* label = new StyledTextLabel(m_params.label, AppTheme::labelLarge.withWeight(600),
                                      [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    label->setWordWrap(true);
    column->addWidget(label);

    m_field = new ElegantTextField;
    m_field->setKeyboardType(m_params.maxLines <= 1 ? ElegantTextField::KeyboardType::text
                                                    : ElegantTextField::KeyboardType::multiline);
    m_field->setMaxLines(std::max(1, m_params.maxLines));
    if (m_params.hint) {
        m_field->setHintText(*m_params.hint);
    }
    m_field->setAccessibleName(m_params.label);
    m_field->setText(m_text->text());
    connect(m_field, &ElegantTextField::textEdited, m_text,
            [this](const QString& value) { m_text->setText(value); });
    connect(m_text, &TextController::textChanged, this, [this](const QString& value) {
        const bool has = !value.trimmed().isEmpty();
        if (has != m_hasText) {
            m_hasText = has;
            refresh();
        }
    });
    column->addWidget(m_field);
    if (m_params.caption) {
        column->addWidget(
            new StyledTextLabel(*m_params.caption, AppTheme::labelSmall,
                                [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
    }
    if (m_params.extraContent) {
        column->addWidget(m_params.extraContent);
        m_params.extraContent = nullptr;
    }
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_submit = new PrimaryButton(m_params.submitLabel);
    m_submit->setAccessibleName(m_params.submitLabel);
    row->addWidget(m_submit);
    m_spinner = new IndeterminateSpinner(20, 2);
    m_spinner->setColorSource([](const QWidget* w) { return AppTheme::tokens(w).accent; });
    row->addWidget(m_spinner);
    column->addLayout(row);
    refresh();
}

void OnboardingInputField::setBusy(bool busy)
{
    m_params.busy = busy;
    refresh();
}

void OnboardingInputField::setMaySubmit(bool maySubmit)
{
    m_params.maySubmit = maySubmit;
    refresh();
}

void OnboardingInputField::refresh()
{
    m_field->setEnabled(!m_params.busy);
    m_submit->setVisible(!m_params.busy);
    m_spinner->setVisible(m_params.busy);
    if (m_hasText && !m_params.busy && m_params.maySubmit) {
        m_submit->setOnPressed([this] { handleSubmit(); });
    } else {
        m_submit->setOnPressed({});
    }
}

void OnboardingInputField::handleSubmit()
{
    const QString text = m_text->text().trimmed();
    if (text.isEmpty() || m_params.busy) {
        return;
    }
    const auto submit = m_params.onSubmit;
    if (submit) {
        submit(text);
    }
}
