#include "pages/settings/connectors/google_play_console_setup_page.h"

#include "pages/settings/connectors/app_review_setup_parts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/elegant_tick_box.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace GooglePlayConsoleSetupPageDetail {

constexpr const char* kConsoleUrl = "https://console.cloud.google.com";
constexpr const char* kServiceAccountDomain = "iam.gserviceaccount.com";
constexpr const char* kExamplePackage = "com.example.myapp";
const QString kValidationFailed = QStringLiteral("Validation failed");
const QString kSetupPath = QStringLiteral("/oauth/play-key-setup");
const QString kProvisionPath = QStringLiteral("/oauth/play-provision");

// The failure of a check refused with 403: the service account cannot see the app.
std::optional<QString> accessFailureText(const QString& failure, const QString& packageName,
                                         const QString& email)
{
    if (!failure.contains(QLatin1String("403"))) {
        return std::nullopt;
    }
    return QStringLiteral("Your Service Account doesn't have access to '") + packageName +
           QStringLiteral("' in Play Console. Open Play Console \u2192 Users and permissions "
                          "\u2192 Invite new users, paste ") +
           email + QStringLiteral(", and give them at least 'View app information' permission.");
}

} // namespace GooglePlayConsoleSetupPageDetail

GooglePlayConsoleSetupPage::GooglePlayConsoleSetupPage(QWidget* parent)
    : AppReviewSetupWizard(
          {QStringLiteral("Connect Google Play Console"), QStringLiteral("Validate"),
           QStringLiteral("Validate"), QString()},
          {QStringLiteral("play"),
           QStringLiteral("Pick your Service Account JSON key"),
           {QStringLiteral("json")},
           QStringLiteral("That doesn't look like a Service Account JSON. Expected a 'type: "
                          "service_account' object with 'client_email' and 'private_key'."),
           QStringLiteral("Clipboard doesn't have a Service Account JSON. Copy the full file "
                          "contents."),
           {QStringLiteral("Checking with Google Play\u2026"),
            QStringLiteral("Signing a JWT, exchanging it for an access token, and confirming the "
                           "Service Account can see this app.")},
           QStringLiteral("Play Console")},
          parent)
{
    setObjectName(QStringLiteral("GooglePlayConsoleSetupPage"));
    setSteps({buildPrerequisitesStep(), buildGenerateKeyStep(), buildEnterCredentialsStep(),
              buildValidatingStep(), buildLastStep()});
}

GooglePlayConsoleSetupPage::~GooglePlayConsoleSetupPage() = default;

std::optional<QString> GooglePlayConsoleSetupPage::extractServiceAccountEmail(const QString& text)
{
    const nlohmann::ordered_json json =
        nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    const auto type = json.find("type");
    const auto email = json.find("client_email");
    const auto key = json.find("private_key");
    if (type == json.end() || !type->is_string() || type->get<std::string>() != "service_account" ||
        email == json.end() || !email->is_string() || email->get<std::string>().empty() ||
        key == json.end() || !key->is_string() ||
        key->get<std::string>().find("BEGIN PRIVATE KEY") == std::string::npos) {
        return std::nullopt;
    }
    return QString::fromStdString(email->get<std::string>());
}

const QRegularExpression& GooglePlayConsoleSetupPage::packageNameRe()
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z][a-z0-9_]*(\\.[a-z0-9_]+)+$"));
    return pattern;
}

bool GooglePlayConsoleSetupPage::canSubmit() const
{
    return m_email.has_value() && packageNameRe().match(m_packageName->text().trimmed()).hasMatch();
}

void GooglePlayConsoleSetupPage::fillLastBar(BarAction& action) const
{
    auto* self = const_cast<GooglePlayConsoleSetupPage*>(this);
    action.label = isSubmitting() ? QStringLiteral("Connecting\u2026") : QStringLiteral("Connect");
    if (m_confirmed && !isSubmitting()) {
        action.onPress = [self] { AsyncErrors::detach(self->provisionApp()); };
    }
}

bool GooglePlayConsoleSetupPage::acceptKey(const QString& text)
{
    const std::optional<QString> email = extractServiceAccountEmail(text);
    if (!email) {
        return false;
    }
    m_jsonKey = text;
    m_email = email;
    return true;
}

void GooglePlayConsoleSetupPage::dropKey()
{
    m_jsonKey.clear();
    m_email.reset();
}

std::optional<QString> GooglePlayConsoleSetupPage::keyLine() const
{
    if (m_email) {
        return QStringLiteral("Service Account: ") + *m_email;
    }
    return std::nullopt;
}

void GooglePlayConsoleSetupPage::setConfirmed(bool confirmed)
{
    m_confirmed = confirmed;
    rebuildLastStep();
}

QCoro::Task<void> GooglePlayConsoleSetupPage::validate()
{
    const QString packageName = m_packageName->text().trimmed();
    const QString email = m_email.value_or(QString());
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["jsonKey"] = m_jsonKey.trimmed().toStdString();
    body["packageName"] = packageName.toStdString();
    using namespace GooglePlayConsoleSetupPageDetail;
    return runCheck(
        kSetupPath, std::move(body), kValidationFailed,
        [this](const nlohmann::ordered_json& data) {
            const auto app = data.find("app");
            if (app == data.end() || !app->is_object()) {
                return true;
            }
            const auto name = app->find("name");
            if (name != app->end() && !name->is_string() && !name->is_null()) {
                return false;
            }
            if (name != app->end() && name->is_string()) {
                m_appName = QString::fromStdString(name->get<std::string>()).trimmed();
            } else {
                m_appName.reset();
            }
            return true;
        },
        [packageName, email](const QString& failure) {
            return GooglePlayConsoleSetupPageDetail::accessFailureText(failure, packageName, email);
        });
}

QCoro::Task<void> GooglePlayConsoleSetupPage::provisionApp()
{
    return provision(GooglePlayConsoleSetupPageDetail::kProvisionPath, "packageNames",
                     QStringList{m_packageName->text().trimmed()});
}

QWidget* GooglePlayConsoleSetupPage::buildPrerequisitesStep()
{
    return AppReviewSetupParts::prerequisitesStep(
        QStringLiteral("Two things have to be in place under your Google account before I can "
                       "pull your Play reviews."),
        {{AppIcons::play, QStringLiteral("Google Play Console developer account"),
          QStringLiteral("The account that owns the app you want to pull reviews for. You'll "
                         "need owner or admin permission to invite a Service Account.")},
         {AppIcons::briefcase, QStringLiteral("Google Cloud project"),
          QStringLiteral("Most Play developers already have one \u2014 if not, you'll create one "
                         "in the next step. We use it to issue the Service Account that fetches "
                         "reviews.")}},
        QStringLiteral("We'll need the Service Account JSON key file and the package name of your "
                       "app (e.g. com.example.myapp). The JSON file is only downloadable when you "
                       "create the key \u2014 keep it somewhere safe."));
}

QWidget* GooglePlayConsoleSetupPage::buildGenerateKeyStep()
{
    using namespace GooglePlayConsoleSetupPageDetail;
    return instructionsStep(
        QStringLiteral("Create the Service Account"),
        QStringLiteral("Walk through these in Google Cloud + Play Console. Keep this screen open "
                       "\u2014 you'll come back to upload the JSON."),
        {{QStringLiteral("Open Google Cloud Console"),
          QLatin1String(kConsoleUrl) +
              QStringLiteral(" \u2014 sign in with the same account that owns your Play "
                             "Console.")},
         {QStringLiteral("Pick or create a project"),
          QStringLiteral("Use any existing project, or click \"New Project\" if you don't have "
                         "one. Note the project name \u2014 you'll need to enable an API on it "
                         "next.")},
         {QStringLiteral("Enable the Google Play Developer API"),
          QStringLiteral("In the project, open APIs & Services \u2192 Library \u2192 search "
                         "\"Google Play Android Developer API\" \u2192 click Enable.")},
         {QStringLiteral("Create a Service Account"),
          QStringLiteral("IAM & Admin \u2192 Service Accounts \u2192 Create. Name it something "
                         "like \"Quobel Keld reviews\". Don't need to grant project roles \u2014 "
                         "Play Console handles permissions separately.")},
         {QStringLiteral("Generate a JSON key"),
          QStringLiteral("On the new Service Account \u2192 Keys tab \u2192 Add Key \u2192 Create "
                         "new key \u2192 JSON. Download the file. Treat it like a password \u2014 "
                         "anyone with it can act as the Service Account.")},
         {QStringLiteral("Grant access in Play Console"),
          QStringLiteral("Open Play Console \u2192 Users and permissions \u2192 Invite new users. "
                         "Paste the Service Account email (it ends in @") +
              QLatin1String(kServiceAccountDomain) +
              QStringLiteral("). Grant at least 'View app information and download bulk reports' "
                             "for the app(s) you want reviews on.")}});
}

QWidget* GooglePlayConsoleSetupPage::buildEnterCredentialsStep()
{
    using namespace GooglePlayConsoleSetupPageDetail;
    auto* content = new QWidget;
    QVBoxLayout* column = stepColumn(content);
    column->addWidget(heading(QStringLiteral("Upload the credentials")));
    column->addWidget(lead(QStringLiteral("I'll encrypt and store these. The file stays on your "
                                          "device \u2014 only the contents travel over HTTPS to "
                                          "our backend.")));
    addKeyLoader(column, QStringLiteral("Service Account JSON key"),
                 QStringLiteral("Pick the JSON file you downloaded from Google Cloud, or paste its "
                                "contents."),
                 QStringLiteral("Choose JSON file"));
    column->addWidget(fieldLabel(QStringLiteral("App package name")));
    column->addWidget(new StyledTextLabel(
        QStringLiteral("The dotted identifier of your app in Play Console \u2014 for example ") +
            QLatin1String(kExamplePackage) + QLatin1Char('.'),
        TextStyles::bodySmall, LabelStyles::muted));
    m_packageName = watchedField(QStringLiteral("com.yourcompany.yourapp"), "play-package-name",
                                 QStringLiteral("App package name"));
    column->addWidget(m_packageName);
    column->addStretch(1);
    rebuildKeyStatus();
    return scrollingStep(content);
}

QWidget* GooglePlayConsoleSetupPage::buildLastStep()
{
    auto* content = new QWidget;
    QVBoxLayout* column = stepColumn(content);
    column->addWidget(heading(QStringLiteral("Confirm and connect")));
    column->addWidget(
        lead(QStringLiteral("Here's what I'll start watching. You can connect more "
                            "Play apps later from the gear icon on this connector.")));
    const QString packageName = m_packageName ? m_packageName->text().trimmed() : QString();
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ZoomScope::pxi(inner, 12));
    row->addWidget(new LineIconView(AppIcons::smartphone, 22,
                                    [](const QWidget* w) { return AppTheme::tokens(w).accent; }),
                   0, Qt::AlignTop);
    auto* texts = new QWidget;
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(ZoomScope::pxi(inner, 2));
    auto* title = new StyledTextLabel(m_appName.value_or(packageName), TextStyles::labelStrong,
                                      LabelStyles::primary);
    title->setObjectName(QStringLiteral("play-app-title"));
    textColumn->addWidget(title);
    if (m_appName) {
        auto* package = new StyledTextLabel(packageName, TextStyles::bodySmall, LabelStyles::muted);
        package->setObjectName(QStringLiteral("play-app-package"));
        textColumn->addWidget(package);
    }
    row->addWidget(texts, 1);
    const bool confirmed = m_confirmed;
    row->addWidget(new LineIconView(confirmed ? AppIcons::squareCheckBig : AppIcons::square, 20,
                                    [confirmed](const QWidget* w) {
                                        return confirmed ? AppTheme::tokens(w).accent
                                                         : AppTheme::txtSecondary(w);
                                    }),
                   0, Qt::AlignTop);
    column->addWidget(new ElegantCard(inner));
    auto* confirmRow = new QWidget;
    auto* confirmLine = new QHBoxLayout(confirmRow);
    confirmLine->setContentsMargins(0, 0, 0, 0);
    confirmLine->setSpacing(ZoomScope::pxi(confirmRow, 10));
    auto* tick = new ElegantTickBox(m_confirmed);
    tick->setObjectName(QStringLiteral("play-confirm"));
    const QString sentence = QStringLiteral("Yes, start fetching reviews daily for this app");
    tick->setAccessibleName(sentence);
    connect(tick, &ElegantTickBox::toggled, this, [this](bool ticked) {
        // Rebuilt on a later turn: the box itself is replaced.
        QTimer::singleShot(0, this, [this, ticked] { setConfirmed(ticked); });
    });
    confirmLine->addWidget(tick);
    confirmLine->addWidget(
        new StyledTextLabel(sentence, TextStyles::cardText, LabelStyles::primary), 1);
    column->addWidget(confirmRow);
    addProvisionError(column);
    column->addStretch(1);
    return scrollingStep(content);
}
