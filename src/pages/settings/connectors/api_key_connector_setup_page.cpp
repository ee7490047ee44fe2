#include "pages/settings/connectors/api_key_connector_setup_page.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"

#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace ApiKeyConnectorSetupPageDetail {

constexpr double kDoneIcon = 48;

} // namespace ApiKeyConnectorSetupPageDetail

ApiKeyConnectorSetupPage::ApiKeyConnectorSetupPage(ApiKeyConnectorSpec spec, QWidget* parent)
    : ApiKeyConnectorSetupPage(std::move(spec), Options{}, parent)
{
}

ApiKeyConnectorSetupPage::ApiKeyConnectorSetupPage(ApiKeyConnectorSpec spec, Options options,
                                                   QWidget* parent)
    : SetupWizardFrame({spec.title, options.submitLabel, QStringLiteral("Saving\u2026"),
                        QStringLiteral("Saving\u2026")},
                       parent)
    , m_spec(std::move(spec))
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("ApiKeyConnectorSetupPage"));
    setSteps({buildInstructionsStep(), buildEnterKeyStep(), buildDoneStep()});
}

ApiKeyConnectorSetupPage::~ApiKeyConnectorSetupPage() = default;

bool ApiKeyConnectorSetupPage::canSubmit() const
{
    if (m_key->text().trimmed().isEmpty()) {
        return false;
    }
    return !m_endpoint || !m_endpoint->text().trimmed().isEmpty();
}

void ApiKeyConnectorSetupPage::submit()
{
    AsyncErrors::detach(submitKey());
}

QCoro::Task<void> ApiKeyConnectorSetupPage::submitKey()
{
    if (!canSubmit()) {
        co_return;
    }
    // Built key by key: braced lists inside a coroutine trip the compiler.
    nlohmann::ordered_json credentials = nlohmann::ordered_json::object();
    credentials["apiKey"] = m_key->text().trimmed().toStdString();
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["provider"] = m_spec.provider.toStdString();
    body["purpose"] = m_spec.purpose.toStdString();
    body["authType"] = std::string("API_KEY");
    body["credentials"] = std::move(credentials);
    if (m_endpoint) {
        nlohmann::ordered_json config = nlohmann::ordered_json::object();
        config["baseUrl"] = m_endpoint->text().trimmed().toStdString();
        body["config"] = std::move(config);
    }
    QString fallback = m_spec.provider + QStringLiteral("_save_failed");
    QPointer<ApiKeyConnectorSetupPage> self(this);
    QCoro::Task<bool> saving = saveUserConnection(std::move(body), std::move(fallback));
    const bool saved = co_await saving;
    if (!self || !saved) {
        co_return;
    }
    self->go(self->stepCount() - 1);
}

ElegantTextField* ApiKeyConnectorSetupPage::watched(ElegantTextField* field)
{
    connect(field, &ElegantTextField::textEdited, this, [this] { refresh(); });
    return field;
}

QWidget* ApiKeyConnectorSetupPage::buildInstructionsStep()
{
    auto* content = new QWidget;
    QVBoxLayout* column = stepColumn(content);
    column->addWidget(heading(m_spec.instructionsTitle));
    column->addWidget(lead(m_spec.instructionsIntro));
    for (qsizetype i = 0; i < m_spec.steps.size(); ++i) {
        const ApiKeySetupStep& step = m_spec.steps.at(i);
        column->addWidget(
            numberedStep(int(i) + 1, step.title, step.detail, i == m_spec.steps.size() - 1));
    }
    column->addWidget(noteCard(AppIcons::lock, m_spec.footnote));
    column->addStretch(1);
    return scrollingStep(content);
}

QWidget* ApiKeyConnectorSetupPage::buildEnterKeyStep()
{
    auto* content = new QWidget;
    QVBoxLayout* column = stepColumn(content);
    column->addWidget(heading(m_spec.enterKeyTitle));
    column->addWidget(lead(m_spec.enterKeyIntro));
    column->addWidget(fieldLabel(m_spec.fieldLabel));
    m_key = watched(inputField(m_spec.fieldHint, true));
    m_key->setObjectName(QStringLiteral("api-key-field"));
    m_key->setAccessibleName(m_spec.fieldLabel);
    column->addWidget(m_key);
    if (m_options.endpoint) {
        column->addWidget(fieldLabel(m_options.endpoint->label));
        m_endpoint = watched(inputField(m_options.endpoint->hint));
        m_endpoint->setObjectName(QStringLiteral("api-endpoint-field"));
        m_endpoint->setAccessibleName(m_options.endpoint->label);
        column->addWidget(m_endpoint);
    }
    column->addWidget(entryStatus());
    column->addStretch(1);
    return scrollingStep(content);
}

QWidget* ApiKeyConnectorSetupPage::buildDoneStep()
{
    auto* content = new QWidget;
    QVBoxLayout* column = stepColumn(content);
    column->addStretch(1);
    column->addWidget(new LineIconView(AppIcons::checkCircle,
                                       ApiKeyConnectorSetupPageDetail::kDoneIcon,
                                       [](const QWidget* w) { return AppTheme::tokens(w).accent; }),
                      0, Qt::AlignHCenter);
    auto* title =
        new StyledTextLabel(m_spec.doneTitle, TextStyles::headlineMedium, LabelStyles::primary);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto* message =
        new StyledTextLabel(m_spec.doneMessage, TextStyles::bodyMedium, LabelStyles::muted);
    message->setAlignment(Qt::AlignHCenter);
    column->addWidget(message);
    column->addWidget(closingButton(), 0, Qt::AlignHCenter);
    column->addStretch(1);
    return scrollingStep(content);
}
