#include "pages/settings/connectors/cloud/gcp_setup_page.h"

#include "pages/settings/connectors/cloud/cloud_setup_support.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

GcpSetupPage::GcpSetupPage(QWidget* parent)
    : CloudSetupPage(parent)
{
    setObjectName(QStringLiteral("GcpSetupPage"));
    // The whole key file is pasted here; it is masked like every other secret.
    m_jsonKey =
        watched(QStringLiteral("{ \"type\": \"service_account\", \u2026"), "gcp-json-key", true);
    m_billingTable = watched(QStringLiteral("project.dataset.gcp_billing_export_v1_XXXXXX"),
                             "gcp-billing-table");
    install(spec(), QStringLiteral("/oauth/gcp-key-setup"), &CloudSetupSupport::gcpSentence);
}

GcpSetupPage::~GcpSetupPage() = default;

bool GcpSetupPage::canSubmit() const
{
    const QString table = m_billingTable->text().trimmed();
    return CloudSetupSupport::jsonLooksValid(m_jsonKey->text()) &&
           (table.isEmpty() || CloudSetupSupport::tableLooksValid(table));
}

CloudConnectSpec GcpSetupPage::spec()
{
    CloudConnectSpec spec;
    spec.cloudKey = QStringLiteral("gcp");
    spec.title = QStringLiteral("Connect Google Cloud");
    spec.pickSubtitle = QStringLiteral(
        "Tick what you want me keeping an eye on. I build the exact commands you need for that "
        "choice on the next screen \u2014 nothing wider.");
    spec.grantTitle = QStringLiteral("Give me read access");
    spec.grantSubtitle = QStringLiteral(
        "Run these in Cloud Shell or your own terminal. They switch on the APIs I read and grant "
        "read-only roles \u2014 nothing here can change anything.");
    spec.credentialsTitle = QStringLiteral("Create a key and paste it");
    spec.credentialsSubtitle = QStringLiteral(
        "The service account you make here never signs in \u2014 it exists only to let me read.");
    spec.doneMessage = QStringLiteral(
        "I'll keep an eye on what you picked and tell you when something looks off. To change "
        "what I watch, run this setup again.");
    return spec;
}

QList<QWidget*> GcpSetupPage::buildGrantSteps(const CloudGrantRecipe& recipe) const
{
    return CloudSetupSupport::instructions(
        {{QStringLiteral("Create a service account first"),
          QStringLiteral("IAM & Admin \u203a Service accounts \u203a Create service account"),
          QStringLiteral("Name it quobel-keld. Skip the \"grant access\" step in that wizard "
                         "\u2014 the commands below do it properly."),
          QStringLiteral("The commands need its email address, so it has to exist before you run "
                         "them.")},
         {QStringLiteral("Run these, with your own ids filled in"),
          QStringLiteral("Cloud Shell, or gcloud on your machine"),
          QStringLiteral("Each line is one grant. Run them together or one at a time."),
          {}},
         {QStringLiteral("For spend, check the billing export is on"),
          QStringLiteral("Billing \u203a Billing export \u203a BigQuery export"),
          QStringLiteral("Google publishes no API for what you actually spent \u2014 the billing "
                         "export into BigQuery is the only source. If \"Standard usage cost\" is "
                         "not enabled, turn it on."),
          QStringLiteral("Everything else you picked works without it. Only spend and usage need "
                         "it.")}},
        1, recipe.content, QStringLiteral("Commands for what you ticked"));
}

QList<QWidget*> GcpSetupPage::buildCredentialChildren()
{
    QList<QWidget*> children = CloudSetupSupport::instructions(
        {{QStringLiteral("Create a key for the service account"),
          QStringLiteral("Service accounts \u203a quobel-keld \u203a Keys \u203a Add key \u203a "
                         "Create new key"),
          QStringLiteral("Choose JSON. Your browser downloads the file straight away."),
          {}},
         {QStringLiteral("Open the file and copy everything"),
          {},
          QStringLiteral("Open it in any text editor and copy the whole thing, braces included."),
          QStringLiteral("Google will not show you this key again \u2014 but you can always create "
                         "another.")}});
    children.append(CloudSetupSupport::labelled(QStringLiteral("Service account JSON"), m_jsonKey));
    children.append(CloudSetupSupport::labelled(QStringLiteral("Billing export table (optional)"),
                                                m_billingTable));
    children.append(CloudSetupSupport::noteLine(QStringLiteral(
        "Leave this blank and I will find the export myself. Fill it in only if the project has "
        "several, or the export lives in a different project.")));
    return children;
}

nlohmann::ordered_json GcpSetupPage::credentialBody() const
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["jsonKey"] = m_jsonKey->text().trimmed().toStdString();
    body["billingExportTable"] =
        m_billingTable->text().trimmed().remove(QLatin1Char('`')).toStdString();
    return body;
}
