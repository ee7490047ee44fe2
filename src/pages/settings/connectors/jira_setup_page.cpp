#include "pages/settings/connectors/jira_setup_page.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"
#include "utils/key_setup_rules.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace JiraSetupPageDetail {

constexpr double kDoneIcon = 40;

void setKeyboard(ElegantTextField* field, Qt::InputMethodHints hints)
{
    if (QWidget* editor = field->editor()) {
        editor->setInputMethodHints(hints);
    }
}

} // namespace JiraSetupPageDetail

JiraSetupPage::JiraSetupPage(QWidget* parent)
    : SetupWizardFrame({QStringLiteral("Connect Jira"), QStringLiteral("Test and save"),
                        QStringLiteral("Checking\u2026"),
                        QStringLiteral("Checking with Jira\u2026")},
                       parent)
{
    setObjectName(QStringLiteral("JiraSetupPage"));
    setSteps({buildFindTokenStep(), buildEnterCredentialsStep(), buildDoneStep()});
}

JiraSetupPage::~JiraSetupPage() = default;

bool JiraSetupPage::canSubmit() const
{
    return KeySetupRules::jiraCanSubmit(m_siteUrl->text(), m_email->text(), m_apiToken->text());
}

void JiraSetupPage::submit()
{
    AsyncErrors::detach(submitCredentials());
}

QCoro::Task<void> JiraSetupPage::submitCredentials()
{
    // Trimmed only: no scheme is added and nothing is lower-cased.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["siteUrl"] = m_siteUrl->text().trimmed().toStdString();
    body["email"] = m_email->text().trimmed().toStdString();
    body["apiToken"] = m_apiToken->text().trimmed().toStdString();
    QPointer<JiraSetupPage> self(this);
    QCoro::Task<std::optional<nlohmann::ordered_json>> checking = checkCredentials(
        QStringLiteral("/oauth/jira-key-setup"), std::move(body), &KeySetupRules::jiraErrorText);
    const std::optional<nlohmann::ordered_json> accepted = co_await checking;
    if (!self || !accepted) {
        co_return;
    }
    self->go(self->stepCount() - 1);
}

ElegantTextField* JiraSetupPage::watched(ElegantTextField* field)
{
    connect(field, &ElegantTextField::textEdited, this, [this] { refresh(); });
    return field;
}

QWidget* JiraSetupPage::buildFindTokenStep()
{
    auto* content = new QWidget;
    QVBoxLayout* column = stepColumn(content);
    column->addWidget(heading(QStringLiteral("Create an API token")));
    column->addWidget(lead(QStringLiteral(
        "Jira uses a personal API token instead of a password. Make one in your Atlassian "
        "account, then come back here \u2014 keep this screen open.")));
    column->addWidget(numberedStep(1, QStringLiteral("Open the Atlassian API tokens page"),
                                   QLatin1String(KeySetupRules::kJiraTokensPage)));
    column->addWidget(numberedStep(2, QStringLiteral("Click \"Create API token\""),
                                   QStringLiteral("Give it a name you'll recognise, like "
                                                  "\"Quobel\".")));
    column->addWidget(numberedStep(3, QStringLiteral("Copy the token right away"),
                                   QStringLiteral("Atlassian shows it only once \u2014 copy it "
                                                  "before you close the dialog.")));
    column->addWidget(numberedStep(4, QStringLiteral("Note your site address and email"),
                                   QStringLiteral("Your site looks like ") +
                                       QLatin1String(KeySetupRules::kJiraExampleSite) +
                                       QStringLiteral(". The email is the one you sign in to "
                                                      "Jira with."),
                                   true));
    column->addWidget(noteCard(AppIcons::lock,
                               QStringLiteral("I keep your token private and secure. If you ever "
                                              "revoke it in Atlassian, just reconnect here with a "
                                              "new one.")));
    column->addStretch(1);
    return scrollingStep(content);
}

QWidget* JiraSetupPage::buildEnterCredentialsStep()
{
    using JiraSetupPageDetail::setKeyboard;
    auto* content = new QWidget;
    QVBoxLayout* column = stepColumn(content);
    column->addWidget(heading(QStringLiteral("Paste your details")));
    column->addWidget(lead(QStringLiteral("I'll test them against your Jira site before saving.")));
    column->addWidget(fieldLabel(QStringLiteral("Site address")));
    m_siteUrl = watched(inputField(QLatin1String(KeySetupRules::kJiraExampleSite)));
    m_siteUrl->setObjectName(QStringLiteral("jira-site-url"));
    m_siteUrl->setAccessibleName(QStringLiteral("Site address"));
    setKeyboard(m_siteUrl, Qt::ImhUrlCharactersOnly);
    column->addWidget(m_siteUrl);
    column->addWidget(fieldLabel(QStringLiteral("Account email")));
    m_email = watched(inputField(QStringLiteral("you@company.com")));
    m_email->setObjectName(QStringLiteral("jira-email"));
    m_email->setAccessibleName(QStringLiteral("Account email"));
    setKeyboard(m_email, Qt::ImhEmailCharactersOnly);
    column->addWidget(m_email);
    column->addWidget(fieldLabel(QStringLiteral("API token")));
    m_apiToken = watched(inputField(QStringLiteral("your atlassian api token"), true));
    m_apiToken->setObjectName(QStringLiteral("jira-api-token"));
    m_apiToken->setAccessibleName(QStringLiteral("API token"));
    column->addWidget(m_apiToken);
    column->addWidget(entryStatus());
    column->addStretch(1);
    return scrollingStep(content);
}

QWidget* JiraSetupPage::buildDoneStep()
{
    auto* content = new QWidget;
    QVBoxLayout* column = stepColumn(content);
    column->addWidget(new LineIconView(AppIcons::checkCircle, JiraSetupPageDetail::kDoneIcon,
                                       [](const QWidget* w) { return AppTheme::tokens(w).accent; }),
                      0, Qt::AlignLeft);
    column->addWidget(heading(QStringLiteral("Jira connected")));
    column->addWidget(lead(QStringLiteral("Your site is linked. That's everything I need for now "
                                          "\u2014 nothing more to set up.")));
    column->addWidget(closingButton(), 0, Qt::AlignLeft);
    column->addStretch(1);
    return scrollingStep(content);
}
