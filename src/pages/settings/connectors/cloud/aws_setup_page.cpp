#include "pages/settings/connectors/cloud/aws_setup_page.h"

#include "pages/settings/connectors/cloud/cloud_setup_support.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

AwsSetupPage::AwsSetupPage(QWidget* parent)
    : CloudSetupPage(parent)
{
    setObjectName(QStringLiteral("AwsSetupPage"));
    m_accessKeyId = watched(QStringLiteral("AKIA..."), "aws-access-key-id");
    m_secretAccessKey =
        watched(QStringLiteral("your aws secret access key"), "aws-secret-access-key", true);
    m_region = watched(QStringLiteral("ap-south-1"), "aws-region");
    m_region->setText(QStringLiteral("ap-south-1"));
    install(spec(), QStringLiteral("/oauth/aws-key-setup"), &CloudSetupSupport::awsSentence);
}

AwsSetupPage::~AwsSetupPage() = default;

bool AwsSetupPage::canSubmit() const
{
    return m_accessKeyId->text().trimmed().size() >= 16 &&
           m_secretAccessKey->text().trimmed().size() >= 20 &&
           CloudSetupSupport::regionValid(m_region->text());
}

CloudConnectSpec AwsSetupPage::spec()
{
    CloudConnectSpec spec;
    spec.cloudKey = QStringLiteral("aws");
    spec.title = QStringLiteral("Connect AWS");
    spec.pickSubtitle = QStringLiteral(
        "Tick what you want me keeping an eye on. I build the exact permission you need for that "
        "choice on the next screen \u2014 nothing wider.");
    spec.grantTitle = QStringLiteral("Give me read access");
    spec.grantSubtitle = QStringLiteral(
        "This creates a policy in your AWS account that can only read, never change anything. "
        "Keep this screen open while you do it.");
    spec.credentialsTitle = QStringLiteral("Create a key and paste it");
    spec.credentialsSubtitle = QStringLiteral(
        "The user you make here never signs in to the console \u2014 it exists only to let me "
        "read.");
    spec.doneMessage = QStringLiteral(
        "I'll keep an eye on what you picked and tell you when something looks off. To change "
        "what I watch, run this setup again.");
    return spec;
}

QList<QWidget*> AwsSetupPage::buildGrantSteps(const CloudGrantRecipe& recipe) const
{
    return CloudSetupSupport::instructions(
        {{QStringLiteral("Open the policy editor"),
          QStringLiteral("IAM \u203a Policies \u203a Create policy"),
          QStringLiteral(
              "Sign in to the AWS console with an account that can create IAM policies."),
          {}},
         {QStringLiteral("Switch to the JSON tab and paste this"),
          QStringLiteral("Specify permissions \u203a JSON"),
          QStringLiteral("Select everything already in the box and replace it with this."),
          QStringLiteral("Every line is a read. There is no permission here that can change, "
                         "create or delete anything in your account.")},
         {QStringLiteral("Name it and create it"),
          QStringLiteral("Next \u203a Policy name"),
          QStringLiteral("Call it QuobelKeldReadOnly so you recognise it later, then Create "
                         "policy."),
          {}}},
        1, recipe.content, QStringLiteral("Permission policy for what you ticked"));
}

QList<QWidget*> AwsSetupPage::buildCredentialChildren()
{
    QList<QWidget*> children = CloudSetupSupport::instructions(
        {{QStringLiteral("Create a user for me"),
          QStringLiteral("IAM \u203a Users \u203a Create user"),
          QStringLiteral("Name it quobel-keld. Leave \"Provide user access to the console\" "
                         "unticked \u2014 this user never signs in."),
          {}},
         {QStringLiteral("Attach the policy you just made"),
          QStringLiteral("Set permissions \u203a Attach policies directly"),
          QStringLiteral("Search for QuobelKeldReadOnly, tick it, then Next and Create user."),
          {}},
         {QStringLiteral("Create an access key for it"),
          QStringLiteral(
              "Users \u203a quobel-keld \u203a Security credentials \u203a Create access key"),
          QStringLiteral("When AWS asks about your use case, choose \"Third-party service\". "
                         "Confirm, then Create access key."),
          {}},
         {QStringLiteral("Copy both values before you leave that page"),
          {},
          QStringLiteral("AWS shows the secret exactly once. If you have already closed it, delete "
                         "the key and make a new one \u2014 it cannot be shown again."),
          {}}});
    children.append(CloudSetupSupport::labelled(QStringLiteral("Access key ID"), m_accessKeyId));
    children.append(
        CloudSetupSupport::labelled(QStringLiteral("Secret access key"), m_secretAccessKey));
    children.append(CloudSetupSupport::labelled(QStringLiteral("Main region"), m_region));
    children.append(CloudSetupSupport::noteLine(QStringLiteral(
        "Alarms, metrics, security findings and change history are read from this region only. "
        "Spend and AWS incidents cover the whole account either way.")));
    return children;
}

nlohmann::ordered_json AwsSetupPage::credentialBody() const
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["accessKeyId"] = m_accessKeyId->text().trimmed().toStdString();
    body["secretAccessKey"] = m_secretAccessKey->text().trimmed().toStdString();
    body["region"] = m_region->text().trimmed().toStdString();
    return body;
}
