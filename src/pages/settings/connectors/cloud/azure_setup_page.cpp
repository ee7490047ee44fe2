#include "pages/settings/connectors/cloud/azure_setup_page.h"

#include "pages/settings/connectors/cloud/cloud_setup_support.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace AzureSetupPageDetail {

const QString kZeroGuid = QStringLiteral("00000000-0000-0000-0000-000000000000");

} // namespace AzureSetupPageDetail

AzureSetupPage::AzureSetupPage(QWidget* parent)
    : CloudSetupPage(parent)
{
    using AzureSetupPageDetail::kZeroGuid;
    setObjectName(QStringLiteral("AzureSetupPage"));
    m_tenantId = watched(kZeroGuid, "azure-tenant-id");
    m_clientId = watched(kZeroGuid, "azure-client-id");
    m_clientSecret =
        watched(QStringLiteral("the secret Value, not the Secret ID"), "azure-client-secret", true);
    m_subscriptionId = watched(kZeroGuid, "azure-subscription-id");
    install(spec(), QStringLiteral("/oauth/azure-key-setup"), &CloudSetupSupport::azureSentence);
}

AzureSetupPage::~AzureSetupPage() = default;

bool AzureSetupPage::canSubmit() const
{
    using CloudSetupSupport::guidValid;
    return guidValid(m_tenantId->text()) && guidValid(m_clientId->text()) &&
           guidValid(m_subscriptionId->text()) && m_clientSecret->text().trimmed().size() >= 8;
}

CloudConnectSpec AzureSetupPage::spec()
{
    CloudConnectSpec spec;
    spec.cloudKey = QStringLiteral("azure");
    spec.title = QStringLiteral("Connect Azure");
    spec.pickSubtitle = QStringLiteral(
        "Tick what you want me keeping an eye on. I build the exact role assignments you need for "
        "that choice on the next screen \u2014 nothing wider.");
    spec.grantTitle = QStringLiteral("Give me read access");
    spec.grantSubtitle = QStringLiteral(
        "Run these in the Azure Cloud Shell or your own terminal. Every role here is read-only.");
    spec.credentialsTitle = QStringLiteral("Create a secret and paste it");
    spec.credentialsSubtitle = QStringLiteral(
        "The app registration you make here never signs in \u2014 it exists only to let me read.");
    spec.doneMessage = QStringLiteral(
        "I'll keep an eye on what you picked and tell you when something looks off. To change "
        "what I watch, run this setup again.");
    return spec;
}

QList<QWidget*> AzureSetupPage::buildGrantSteps(const CloudGrantRecipe& recipe) const
{
    return CloudSetupSupport::instructions(
        {{QStringLiteral("Register an app first"),
          QStringLiteral("Entra ID \u203a App registrations \u203a New registration"),
          QStringLiteral("Name it quobel-keld. Leave the redirect URI blank \u2014 this app never "
                         "signs anyone in."),
          QStringLiteral("The commands below need its Application (client) ID, so it has to exist "
                         "first.")},
         {QStringLiteral("Run these, with your own ids filled in"),
          QStringLiteral("Azure Cloud Shell, or az on your machine"),
          QStringLiteral("Each line assigns one read-only role on the subscription."),
          QStringLiteral("Azure keeps these separate: Cost Management Reader does not include "
                         "monitoring, and Reader includes neither cost nor security.")},
         {QStringLiteral("Give it a minute"),
          {},
          QStringLiteral("Role assignments can take a moment to take effect across Azure. If a "
                         "check fails right after you run these, wait a minute and check again."),
          {}}},
        1, recipe.content, QStringLiteral("Role assignments for what you ticked"));
}

QList<QWidget*> AzureSetupPage::buildCredentialChildren()
{
    QList<QWidget*> children = CloudSetupSupport::instructions(
        {{QStringLiteral("Create a client secret"),
          QStringLiteral(
              "App registrations \u203a quobel-keld \u203a Certificates & secrets \u203a "
              "New client secret"),
          QStringLiteral("Pick the longest expiry you are comfortable with \u2014 the connector "
                         "goes dark when the secret expires and you will have to issue a new one."),
          {}},
         {QStringLiteral("Copy the Value, not the Secret ID"),
          {},
          QStringLiteral("Azure shows two columns and hides the Value as soon as you leave the "
                         "page. The Value is the one that looks like random characters."),
          QStringLiteral("This is the single most common mistake here \u2014 the Secret ID is a "
                         "GUID and looks plausible, but it will never authenticate.")},
         {QStringLiteral("Collect the three ids"),
          QStringLiteral("Overview pages"),
          QStringLiteral("Directory (tenant) ID and Application (client) ID are on the app "
                         "registration overview. Subscription ID is on the Subscriptions page."),
          {}}});
    children.append(
        CloudSetupSupport::labelled(QStringLiteral("Directory (tenant) ID"), m_tenantId));
    children.append(
        CloudSetupSupport::labelled(QStringLiteral("Application (client) ID"), m_clientId));
    children.append(CloudSetupSupport::labelled(QStringLiteral("Client secret"), m_clientSecret));
    children.append(
        CloudSetupSupport::labelled(QStringLiteral("Subscription ID"), m_subscriptionId));
    children.append(CloudSetupSupport::noteLine(
        QStringLiteral("Everything I watch is scoped to this one subscription.")));
    return children;
}

nlohmann::ordered_json AzureSetupPage::credentialBody() const
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["tenantId"] = m_tenantId->text().trimmed().toStdString();
    body["clientId"] = m_clientId->text().trimmed().toStdString();
    body["clientSecret"] = m_clientSecret->text().trimmed().toStdString();
    body["subscriptionId"] = m_subscriptionId->text().trimmed().toStdString();
    return body;
}
