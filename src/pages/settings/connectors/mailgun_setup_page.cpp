#include "pages/settings/connectors/mailgun_setup_page.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/segmented_control.h"
#include "utils/async_errors.h"
#include "utils/key_setup_rules.h"

#include <QVBoxLayout>

#include <nlohmann/json.hpp>

MailgunSetupPage::MailgunSetupPage(QWidget* parent)
    : SetupWizardFrame({QStringLiteral("Connect Mailgun"), QStringLiteral("Test and save"),
                        QStringLiteral("Checking\u2026"),
                        QStringLiteral("Checking with Mailgun\u2026")},
                       parent)
{
    setObjectName(QStringLiteral("MailgunSetupPage"));
    setSteps({buildFindCredentialsStep(), buildEnterCredentialsStep(), buildDoneStep()});
}

MailgunSetupPage::~MailgunSetupPage() = default;

bool MailgunSetupPage::canSubmit() const
{
    return KeySetupRules::mailgunCanSubmit(m_apiKey->text(), m_domain->text(),
                                           m_signingKey->text());
}

void MailgunSetupPage::submit()
{
    AsyncErrors::detach(submitDetails());
}

QCoro::Task<void> MailgunSetupPage::submitDetails()
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["apiKey"] = m_apiKey->text().trimmed().toStdString();
    body["domain"] = m_domain->text().trimmed().toStdString();
    body["region"] = m_region.toStdString();
    body["webhookSigningKey"] = m_signingKey->text().trimmed().toStdString();
    return checkThenFinish(QStringLiteral("/oauth/mailgun-key-setup"), std::move(body),
                           &KeySetupRules::mailgunErrorText,
                           [this](const nlohmann::ordered_json& accepted) {
                               m_webhookNotRegistered = saysFalse(accepted, "webhookRegistered");
                               return buildDoneStep();
                           });
}

QWidget* MailgunSetupPage::buildFindCredentialsStep()
{
    return instructionsStep(
        QStringLiteral("Find your details"),
        QStringLiteral("You'll need four things from your Mailgun dashboard. Keep this screen open "
                       "\u2014 you'll come back to paste them."),
        {{QStringLiteral("Your sending domain"),
          QStringLiteral("Sending \u2192 Domains in your Mailgun dashboard \u2014 copy the one you "
                         "want me to watch.")},
         {QStringLiteral("Which region it lives in"),
          QStringLiteral("Shown right next to the domain \u2014 US or EU. A domain only exists in "
                         "one.")},
         {QStringLiteral("Your API key"),
          QStringLiteral("Profile menu (top right) \u2192 API Security \u2192 Mailgun API Keys.")},
         {QStringLiteral("Your signing key"),
          QStringLiteral("Same API Security page \u2014 it's listed separately from the API key, "
                         "above it. It's a different secret, not the same value.")}},
        Note{AppIcons::lock,
             QStringLiteral("The signing key is not your API key \u2014 it's how I confirm mail "
                            "addressed to your domain really came through Mailgun. Both are "
                            "needed.")});
}

QWidget* MailgunSetupPage::buildEnterCredentialsStep()
{
    m_domain = watchedField(QStringLiteral("mg.yourbusiness.com"), "mailgun-domain",
                            QStringLiteral("Sending domain"));
    m_regionControl = new ElegantSegmentedControl({{QStringLiteral("us"), QStringLiteral("US")},
                                                   {QStringLiteral("eu"), QStringLiteral("EU")}},
                                                  m_region);
    m_regionControl->setObjectName(QStringLiteral("mailgun-region"));
    m_regionControl->setAccessibleName(QStringLiteral("Region"));
    connect(m_regionControl, &ElegantSegmentedControl::changed, this,
            [this](const QVariant& value) {
                m_region = value.toString();
                m_regionControl->setValue(value);
                refresh();
            });
    m_apiKey = watchedField(QStringLiteral("your mailgun api key"), "mailgun-api-key",
                            QStringLiteral("API key"), true);
    m_signingKey = watchedField(QStringLiteral("your mailgun signing key \u2014 not the API key"),
                                "mailgun-signing-key", QStringLiteral("Signing key"), true);
    return entryStep(QStringLiteral("Paste your details"),
                     QStringLiteral("I'll test them against Mailgun before saving."),
                     {{QStringLiteral("Sending domain"), m_domain},
                      {QStringLiteral("Region"), m_regionControl, Qt::AlignLeft},
                      {QStringLiteral("API key"), m_apiKey},
                      {QStringLiteral("Signing key"), m_signingKey}},
                     {entryStatus()});
}

QWidget* MailgunSetupPage::buildDoneStep()
{
    return savedDoneStep(
        m_webhookNotRegistered,
        {QStringLiteral("Mailgun connected"),
         QStringLiteral("I'll start watching mail sent to your domain.")},
        {QStringLiteral("Details saved"),
         QStringLiteral("Saved your details, but I couldn't finish setting up mail "
                        "forwarding for your domain. Try reconnecting in a "
                        "moment.")});
}
