#include "pages/settings/connectors/cloud/cloud_setup_support.h"

#include "pages/settings/connectors/setup_wizard_frame.h"
#include "state/settings/cloud_connect_controller.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/setup_walkthrough/copyable_code_block.h"
#include "theme/ui/elegant/setup_walkthrough/walkthrough_step.h"
#include "theme/ui/styled_text_label.h"
#include "utils/json_read.h"

#include <QRegularExpression>
#include <QVBoxLayout>

namespace CloudSetupSupportDetail {

using Table = QList<std::pair<QStringList, QString>>;

QString sentenceIn(const Table& table, const QString& otherwise, const std::optional<QString>& code)
{
    if (code) {
        for (const auto& [codes, sentence] : table) {
            if (codes.contains(*code)) {
                return sentence;
            }
        }
    }
    return otherwise;
}

} // namespace CloudSetupSupportDetail

namespace CloudSetupSupport {

QList<QWidget*> instructions(const QList<Instruction>& steps, std::optional<int> codeBlockAt,
                             const QString& code, const QString& codeLabel)
{
    QList<QWidget*> widgets;
    for (int i = 0; i < steps.size(); ++i) {
        const Instruction& step = steps.at(i);
        WalkthroughStep::Content content;
        content.number = i + 1;
        content.title = step.title;
        if (!step.path.isEmpty()) {
            content.location = step.path;
        }
        content.description = step.description;
        if (!step.note.isEmpty()) {
            content.note = step.note;
        }
        if (codeBlockAt == i) {
            content.codeBlock = new CopyableCodeBlock(code, codeLabel);
        }
        content.isLast = i == steps.size() - 1;
        widgets.append(new WalkthroughStep(content));
    }
    return widgets;
}

QWidget* labelled(const QString& label, ElegantTextField* field)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(SetupWizardFrame::fieldLabel(label));
    field->setAccessibleName(label);
    column->addWidget(field);
    return box;
}

QWidget* noteLine(const QString& text)
{
    return new StyledTextLabel(text, TextStyles::bodySmall, LabelStyles::muted);
}

bool regionValid(const QString& region)
{
    static const QRegularExpression blank(QStringLiteral("\\s"));
    const QString value = region.trimmed();
    return value.contains(QLatin1Char('-')) && !value.contains(blank) && value.size() >= 9;
}

bool guidValid(const QString& id)
{
    static const QRegularExpression guid(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return guid.match(id.trimmed()).hasMatch();
}

bool jsonLooksValid(const QString& json)
{
    const QString value = json.trimmed();
    return value.startsWith(QLatin1Char('{')) && value.contains(QLatin1String("service_account")) &&
           value.contains(QLatin1String("private_key"));
}

bool tableLooksValid(const QString& table)
{
    static const QRegularExpression blank(QStringLiteral("\\s"));
    const QString value = QString(table).remove(QLatin1Char('`'));
    if (value.contains(blank)) {
        return false;
    }
    const QStringList parts = value.split(QLatin1Char('.'));
    return parts.size() == 3 &&
           std::none_of(parts.cbegin(), parts.cend(), [](const QString& p) { return p.isEmpty(); });
}

QString awsSentence(const std::optional<QString>& code)
{
    static const CloudSetupSupportDetail::Table table{
        {{QStringLiteral("aws_invalid_credentials")},
         QStringLiteral("Those keys did not authenticate with AWS. Check you copied both the key "
                        "ID and the secret in full, and that the key is still active.")},
        {{QStringLiteral("aws_invalid_region")},
         QStringLiteral("That does not look like an AWS region. It should look like ap-south-1 or "
                        "us-east-1.")},
        {{QStringLiteral("aws_sts_denied")},
         QStringLiteral("Something in your account is blocking these keys outright, usually a "
                        "service control policy. Check with whoever administers the account.")},
        {{QStringLiteral("aws_no_surface_verified")},
         QStringLiteral("The keys work, but none of the permissions came through. Go back a step "
                        "and check the policy was attached to this user, then try again.")},
        {{QStringLiteral("missing_credentials")},
         QStringLiteral("One of the fields was blank. Fill in all three.")},
        {{QStringLiteral("aws_persist_failed")},
         QStringLiteral("AWS checked out, but I could not save your credentials. Try again in a "
                        "minute.")},
    };
    return CloudSetupSupportDetail::sentenceIn(
        table, QStringLiteral("I could not reach AWS right now. Try again in a minute."), code);
}

QString azureSentence(const std::optional<QString>& code)
{
    static const CloudSetupSupportDetail::Table table{
        {{QStringLiteral("azure_invalid_tenant_id")},
         QStringLiteral("That directory (tenant) id does not look right. It should be a GUID from "
                        "the Entra ID overview page.")},
        {{QStringLiteral("azure_invalid_subscription_id")},
         QStringLiteral("That subscription id does not look right. It should be a GUID from the "
                        "Subscriptions page.")},
        {{QStringLiteral("azure_invalid_client_secret")},
         QStringLiteral("Azure rejected that client secret. Make sure you copied the secret Value, "
                        "not the Secret ID \u2014 and that it has not expired.")},
        {{QStringLiteral("azure_unauthorized_client")},
         QStringLiteral("Azure knows this app but will not issue it a token. Check the app "
                        "registration is in the same directory as the subscription.")},
        {{QStringLiteral("azure_invalid_credentials")},
         QStringLiteral("Azure would not accept those details. Check the tenant id, application "
                        "id and secret all belong to the same app registration.")},
        {{QStringLiteral("azure_missing_client_credentials"),
          QStringLiteral("missing_credentials")},
         QStringLiteral("Fill in all four fields to carry on.")},
        {{QStringLiteral("azure_no_surface_verified")},
         QStringLiteral("The app registration works, but none of the roles came through. Go back "
                        "a step and check the az commands ran against this subscription, then "
                        "try again.")},
        {{QStringLiteral("azure_persist_failed")},
         QStringLiteral("Azure checked out, but I could not save your credentials. Try again in a "
                        "minute.")},
    };
    return CloudSetupSupportDetail::sentenceIn(
        table, QStringLiteral("I could not reach Azure right now. Try again in a minute."), code);
}

QString gcpSentence(const std::optional<QString>& code)
{
    static const CloudSetupSupportDetail::Table table{
        {{QStringLiteral("gcp_invalid_service_account_json")},
         QStringLiteral("That does not look like a service account key. Paste the whole JSON file, "
                        "starting with the opening brace.")},
        {{QStringLiteral("gcp_token_mint_failed")},
         QStringLiteral("Google would not accept that key. Check the service account still exists "
                        "and the key has not been deleted.")},
        {{QStringLiteral("gcp_invalid_export_table")},
         QStringLiteral("The billing export table should look like project.dataset.table. Leave it "
                        "blank and I will find it myself.")},
        {{QStringLiteral("gcp_no_surface_verified")},
         QStringLiteral("The key works, but none of the access came through. Go back a step and "
                        "check the gcloud commands ran against this project, then try again.")},
        {{QStringLiteral("missing_credentials")},
         QStringLiteral("Paste the service account JSON to carry on.")},
        {{QStringLiteral("gcp_persist_failed")},
         QStringLiteral("Google checked out, but I could not save your key. Try again in a "
                        "minute.")},
    };
    return CloudSetupSupportDetail::sentenceIn(
        table, QStringLiteral("I could not reach Google Cloud right now. Try again in a minute."),
        code);
}

} // namespace CloudSetupSupport

CloudSetupPage::CloudSetupPage(QWidget* parent)
    : QWidget(parent)
{
}

CloudSetupPage::~CloudSetupPage() = default;

void CloudSetupPage::install(CloudConnectSpec spec, QString path,
                             std::function<QString(const std::optional<QString>& code)> sentenceFor)
{
    spec.buildGrantSteps = [this](const CloudGrantRecipe& recipe) {
        return buildGrantSteps(recipe);
    };
    spec.buildCredentialFields = [this] { return buildCredentialChildren(); };
    spec.canSubmit = [this] { return canSubmit(); };
    spec.submit = [this, path = std::move(path),
                   sentenceFor = std::move(sentenceFor)](QStringList surfaceKeys) {
        nlohmann::ordered_json body = credentialBody();
        body["surfaces"] = JsonWrite::textList(surfaceKeys);
        return CloudConnectController::sendCredential(path, std::move(body), sentenceFor);
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new CloudConnectScaffold(std::move(spec), this);
    layout->addWidget(m_scaffold);
}

ElegantTextField* CloudSetupPage::watched(const QString& hint, const char* objectName, bool secret)
{
    ElegantTextField* field = SetupWizardFrame::inputField(hint, secret);
    field->setObjectName(QLatin1String(objectName));
    connect(field, &ElegantTextField::textEdited, this, [this] {
        if (m_scaffold) {
            m_scaffold->refresh();
        }
    });
    return field;
}
