#include "pages/settings/connectors/app_store_connect_setup_page.h"

#include "pages/settings/connectors/app_review_setup_parts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace AppStoreConnectSetupPageDetail {

constexpr const char* kConsoleUrl = "https://appstoreconnect.apple.com";
const QString kValidationFailed = QStringLiteral("ASC key validation failed");

bool holdsKey(const QString& text)
{
    return text.contains(QLatin1String(AppReviewSetupParts::kPemBegin)) &&
           text.contains(QLatin1String(AppReviewSetupParts::kPemEnd));
}

} // namespace AppStoreConnectSetupPageDetail

AscApp AscApp::fromMap(const nlohmann::ordered_json& json)
{
    AscApp app;
    if (const nlohmann::ordered_json* id = JsonRead::find(json, "id")) {
        app.id = JsonRead::boundedTextForm(*id).value_or(QString());
    }
    app.name = QStringLiteral("Unnamed app");
    if (const nlohmann::ordered_json* name = JsonRead::find(json, "name");
        name && !name->is_null()) {
        app.name = JsonRead::boundedTextForm(*name).value_or(app.name);
    }
    const auto bundle = json.find("bundleId");
    if (bundle != json.end() && bundle->is_string()) {
        app.bundleId = QString::fromStdString(bundle->get<std::string>());
    }
    return app;
}

AppStoreConnectSetupPage::AppStoreConnectSetupPage(QWidget* parent)
    : AppReviewSetupWizard(
          {QStringLiteral("Connect App Store Connect"), QStringLiteral("Validate"),
           QStringLiteral("Validate"), QString()},
          {QStringLiteral("asc"),
           QStringLiteral("Pick your App Store Connect .p8 file"),
           {QStringLiteral("p8"), QStringLiteral("pem"), QStringLiteral("txt")},
           QStringLiteral("That doesn't look like an App Store Connect .p8 key. Expected "
                          "BEGIN/END PRIVATE KEY markers."),
           QStringLiteral("Clipboard doesn't have a private key. Copy the full file contents "
                          "including BEGIN/END."),
           {QStringLiteral("Checking with App Store Connect\u2026"),
            QStringLiteral("Signing a test request and pulling your app list.")},
           QStringLiteral("App Store Connect")},
          parent)
{
    setObjectName(QStringLiteral("AppStoreConnectSetupPage"));
    setSteps({buildPrerequisitesStep(), buildGenerateKeyStep(), buildEnterCredentialsStep(),
              buildValidatingStep(), buildLastStep()});
}

AppStoreConnectSetupPage::~AppStoreConnectSetupPage() = default;

bool AppStoreConnectSetupPage::canSubmit() const
{
    return m_issuerId->text().trimmed().size() >= 20 && m_keyId->text().trimmed().size() >= 8 &&
           m_privateKey.contains(QLatin1String(AppReviewSetupParts::kPemBegin));
}

void AppStoreConnectSetupPage::fillLastBar(BarAction& action) const
{
    auto* self = const_cast<AppStoreConnectSetupPage*>(this);
    const qsizetype count = m_selectedAppIds.size();
    action.label = count == 0
                       ? QStringLiteral("Pick at least one app")
                       : QStringLiteral("Connect %1 %2")
                             .arg(count)
                             .arg(count == 1 ? QStringLiteral("app") : QStringLiteral("apps"));
    if (count > 0 && !isSubmitting()) {
        action.onPress = [self] { AsyncErrors::detach(self->provisionPickedApps()); };
    }
}

bool AppStoreConnectSetupPage::acceptKey(const QString& text)
{
    if (!AppStoreConnectSetupPageDetail::holdsKey(text)) {
        return false;
    }
    m_privateKey = text;
    return true;
}

void AppStoreConnectSetupPage::toggleApp(const QString& id)
{
    if (m_selectedAppIds.contains(id)) {
        m_selectedAppIds.removeAll(id);
    } else {
        m_selectedAppIds.append(id);
    }
    rebuildLastStep();
}

QCoro::Task<void> AppStoreConnectSetupPage::validate()
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["issuerId"] = m_issuerId->text().trimmed().toStdString();
    body["keyId"] = m_keyId->text().trimmed().toStdString();
    body["privateKeyPem"] = m_privateKey.trimmed().toStdString();
    return runCheck(QStringLiteral("/oauth/asc-key-setup"), std::move(body),
                    AppStoreConnectSetupPageDetail::kValidationFailed,
                    [this](const nlohmann::ordered_json& data) {
                        QList<AscApp> apps;
                        const auto list = data.find("apps");
                        if (list != data.end() && list->is_array()) {
                            for (const nlohmann::ordered_json& entry : *list) {
                                if (entry.is_object()) {
                                    apps.append(AscApp::fromMap(entry));
                                }
                            }
                        }
                        m_apps = apps;
                        m_selectedAppIds.clear();
                        for (const AscApp& app : apps) {
                            if (!m_selectedAppIds.contains(app.id)) {
                                m_selectedAppIds.append(app.id);
                            }
                        }
                        return true;
                    });
}

QCoro::Task<void> AppStoreConnectSetupPage::provisionPickedApps()
{
    if (m_selectedAppIds.isEmpty()) {
        co_return;
    }
    QCoro::Task<void> provisioning =
        provision(QStringLiteral("/oauth/asc-provision"), "appIds", m_selectedAppIds);
    co_await provisioning;
}

QWidget* AppStoreConnectSetupPage::buildPrerequisitesStep()
{
    return AppReviewSetupParts::prerequisitesStep(
        QStringLiteral("Two things have to be in place on your Apple Developer account before I "
                       "can pull your reviews."),
        {{AppIcons::apple, QStringLiteral("Active Apple Developer Program membership"),
          QStringLiteral("The membership has to be in good standing for App Store Connect to "
                         "issue API keys.")},
         {AppIcons::user, QStringLiteral("Account Holder or Admin role"),
          QStringLiteral("Only the Account Holder or an Admin can create API keys. If that's not "
                         "you, ask your account holder to walk through these steps.")}},
        QStringLiteral("We'll need the Issuer ID, Key ID, and the .p8 private key file. The .p8 "
                       "file is only downloadable once \u2014 keep it somewhere safe."));
}

QWidget* AppStoreConnectSetupPage::buildGenerateKeyStep()
{
    return instructionsStep(
        QStringLiteral("Generate the API key"),
        QStringLiteral("Walk through these in App Store Connect. Keep this screen open \u2014 "
                       "you'll come back to enter the IDs."),
        {{QStringLiteral("Sign in to App Store Connect"),
          QLatin1String(AppStoreConnectSetupPageDetail::kConsoleUrl)},
         {QStringLiteral("Open Users and Access"),
          QStringLiteral("From the top nav. Pick the Integrations tab \u2192 API Keys.")},
         {QStringLiteral("Generate an API key"),
          QStringLiteral("Click the + button. Give it a name (e.g. \"Quobel Keld reviews\"). Set "
                         "Access to Admin so we can read review responses.")},
         {QStringLiteral("Download the .p8 file"),
          QStringLiteral("Right after creation \u2014 this is your one chance to download it. "
                         "Lose it and you have to generate a new key.")},
         {QStringLiteral("Copy the Issuer ID and Key ID"),
          QStringLiteral("Issuer ID is at the top of the API Keys page. Key ID is on the row of "
                         "the key you just created.")}});
}

QWidget* AppStoreConnectSetupPage::buildEnterCredentialsStep()
{
    auto* content = new QWidget;
    QVBoxLayout* column = stepColumn(content);
    column->addWidget(heading(QStringLiteral("Paste the credentials")));
    column->addWidget(lead(QStringLiteral("I'll encrypt and store these. They never leave your "
                                          "tenant.")));
    column->addWidget(fieldLabel(QStringLiteral("Issuer ID")));
    m_issuerId = watchedField(QStringLiteral("69a6de70-03db-47e3-e053-5b8c7c11a4d1"),
                              "asc-issuer-id", QStringLiteral("Issuer ID"));
    column->addWidget(m_issuerId);
    column->addWidget(fieldLabel(QStringLiteral("Key ID")));
    m_keyId = watchedField(QStringLiteral("2X9R4HXF34"), "asc-key-id", QStringLiteral("Key ID"));
    column->addWidget(m_keyId);
    addKeyLoader(column, QStringLiteral(".p8 private key"),
                 QStringLiteral("Pick the .p8 file you downloaded from App Store Connect \u2014 "
                                "I'll read it locally on your device. Or paste the contents if "
                                "you've already opened it."),
                 QStringLiteral("Choose .p8 file"));
    column->addStretch(1);
    rebuildKeyStatus();
    return scrollingStep(content);
}

QWidget* AppStoreConnectSetupPage::buildLastStep()
{
    auto* content = new QWidget;
    QVBoxLayout* column = stepColumn(content);
    if (m_apps.isEmpty()) {
        column->addStretch(1);
        column->addWidget(
            new LineIconView(AppIcons::info, 36,
                             [](const QWidget* w) { return AppTheme::txtSecondary(w); }),
            0, Qt::AlignHCenter);
        auto* title = new StyledTextLabel(QStringLiteral("No apps found on this account"),
                                          TextStyles::labelStrong, LabelStyles::primary);
        title->setAlignment(Qt::AlignHCenter);
        title->setObjectName(QStringLiteral("asc-no-apps"));
        column->addWidget(title);
        auto* line = new StyledTextLabel(
            QStringLiteral("Make sure the API key has Access set to Admin (or higher) and that "
                           "there's at least one published app."),
            TextStyles::bodySmall, LabelStyles::muted);
        line->setAlignment(Qt::AlignHCenter);
        column->addWidget(line);
        column->addStretch(1);
        return scrollingStep(content);
    }
    column->addWidget(heading(QStringLiteral("Pick which apps to track")));
    column->addWidget(
        lead(QStringLiteral("I'll fetch reviews daily for each app you check. You can "
                            "change this later from the connector's gear icon.")));
    for (const AscApp& app : m_apps) {
        const bool picked = m_selectedAppIds.contains(app.id);
        auto* inner = new QWidget;
        auto* row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ZoomScope::pxi(inner, 12));
        row->addWidget(new LineIconView(picked ? AppIcons::squareCheckBig : AppIcons::square, 20,
                                        [picked](const QWidget* w) {
                                            return picked ? AppTheme::tokens(w).accent
                                                          : AppTheme::txtSecondary(w);
                                        }),
                       0, Qt::AlignTop);
        auto* texts = new QWidget;
        auto* textColumn = new QVBoxLayout(texts);
        textColumn->setContentsMargins(0, 0, 0, 0);
        textColumn->setSpacing(ZoomScope::pxi(inner, 2));
        textColumn->addWidget(
            new StyledTextLabel(app.name, TextStyles::labelStrong, LabelStyles::primary));
        if (app.bundleId && !app.bundleId->isEmpty()) {
            textColumn->addWidget(
                new StyledTextLabel(*app.bundleId, TextStyles::bodySmall, LabelStyles::muted));
        }
        row->addWidget(texts, 1);
        const QString id = app.id;
        auto* card = new DecoratedTapSurface(Qt::Vertical, {},
                                             [](const QWidget*) { return BoxDecoration{}; });
        card->box()->addWidget(new ElegantCard(inner));
        card->setOnTap([this, id] { toggleApp(id); });
        card->setObjectName(QStringLiteral("asc-app-") + id);
        card->setAccessibleName(
            app.name + (picked ? QStringLiteral(", picked") : QStringLiteral(", not picked")));
        column->addWidget(card);
    }
    addProvisionError(column);
    column->addStretch(1);
    return scrollingStep(content);
}
