#include "support/overlay_window.h"
#include "support/scripted_web_authenticator.h"
#include "support/test_registry.h"

#include "services/stores/preferences_store.h"
#include "services/tst_dio_client_support.h"

#include "pages/settings/setup_wizard_test_support.h"

#include "pages/settings/accounts_connections_page.h"
#include "pages/settings/connection_settings_page.h"
#include "pages/settings/connector_routes.h"
#include "pages/settings/connectors/cloud/cloud_connect_scaffold.h"
#include "pages/settings/connectors/mailgun_setup_page.h"
#include "pages/settings/connectors/razorpay_byok_setup_page.h"
#include "services/rest/connections/oauth_asset_picker.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/shell/router_navigator.h"
#include "utils/async_errors.h"
#include "widgets/oauth/oauth_asset_picker_sheet.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;

namespace ConnectorPageStatesTest {

// The catalogue on a navigator of its own in a shown window.
struct ConnectorStage {
    QPointer<RouterNavigator> navigator;
    QPointer<AccountsConnectionsPage> page;
    std::unique_ptr<OverlayHost> host;

    ConnectorStage()
    {
        WebAuthenticator::setInstance(std::make_unique<ScriptedWebAuthenticator>());
        installOAuthAssetPickerPresenter();
    }
    ~ConnectorStage()
    {
        host.reset();
        setOAuthAssetPickerPresenter({});
        WebAuthenticator::setInstance(nullptr);
    }

    bool open()
    {
        navigator = new RouterNavigator(QStringLiteral("shell"));
        page = new AccountsConnectionsPage(PreferencesStore::instance(),
                                           std::make_unique<AccountsConnectionsController>());
        navigator->push({page});
        host.reset(openOverlayWindow(navigator, QSize(1100, 900)));
        return host && QTest::qWaitFor([this] { return page && !page->isLoading(); }, 5000);
    }

    // Connects `key` from the catalogue and gives the page it pushed.
    QWidget* connect(const QString& key)
    {
        QWidget* before = navigator->topWidget();
        AsyncErrors::detach(page->handleConnectProduct(key));
        (void)QTest::qWaitFor([&] { return navigator->topWidget() != before; }, 3000);
        return navigator->topWidget() != before ? navigator->topWidget() : nullptr;
    }
};

// "label" or "label*" for a masked input; "label=text" for one that starts filled.
QStringList inputsOf(QWidget* page)
{
    QStringList inputs;
    for (ElegantTextField* field : page->findChildren<ElegantTextField*>()) {
        if (field->isReadOnly()) {
            continue;
        }
        QString entry = field->accessibleName();
        auto* line = qobject_cast<QLineEdit*>(field->editor());
        if (line && line->echoMode() == QLineEdit::Password) {
            entry += QLatin1Char('*');
        }
        if (!field->text().isEmpty()) {
            entry += QLatin1Char('=') + field->text();
        }
        inputs.append(entry);
    }
    return inputs;
}

} // namespace ConnectorPageStatesTest

class TestConnectorPageStates final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        FakeService& fake = m_fixture.fake();
        fake.on("GET", QStringLiteral("/oauth/connections"),
                FakeService::Reply::json(ordered_json::array()));
        fake.on("GET", QStringLiteral("/oauth/product-connections"),
                FakeService::Reply::json(ordered_json::array()));
        fake.on("GET", QStringLiteral("/bios/connections/health-issues"),
                FakeService::Reply::json(ordered_json::object()));
        for (const char* cloud : {"aws", "azure", "gcp"}) {
            fake.on("GET", QStringLiteral("/oauth/cloud/%1/surfaces").arg(QLatin1String(cloud)),
                    FakeService::Reply::json(
                        {{"status", "success"}, {"surfaces", ordered_json::array()}}));
        }
    }

    void cleanup() { m_fixture.tearDown(); }

    // Every set-up page the catalogue opens: its class, its route name, and its inputs at
    // creation in the order shown ("*": masked).
    void freshWhenPushedAgain_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("routeName");
        QTest::addColumn<QStringList>("inputs");
        QTest::newRow("razorpay") << "razorpay"
                                  << "RazorpayByokSetupPage"
                                  << "wizard:byok-razorpay" << QStringList{"Key ID", "Key Secret*"};
        QTest::newRow("twilio") << "twilio"
                                << "TwilioSetupPage"
                                << "wizard:twilio-setup"
                                << QStringList{"Account SID", "Auth Token*"};
        QTest::newRow("telegram") << "telegram"
                                  << "TelegramSetupPage"
                                  << "wizard:telegram-setup" << QStringList{"Bot token*"};
        QTest::newRow("mailgun") << "mailgun"
                                 << "MailgunSetupPage"
                                 << "wizard:mailgun-setup"
                                 << QStringList{"Sending domain", "API key*", "Signing key*"};
        QTest::newRow("telegram_user")
            << "telegram_user"
            << "TelegramUserSetupPage"
            << "" << QStringList{"Phone number", "Login code", "Telegram password*"};
        QTest::newRow("wordpress")
            << "wordpress"
            << "WordPressSetupPage"
            << "" << QStringList{"Site address", "Username", "Application password*"};
        QTest::newRow("app_store_connect") << "app_store_connect"
                                           << "AppStoreConnectSetupPage"
                                           << "" << QStringList{"Issuer ID", "Key ID"};
        QTest::newRow("google_play_console") << "google_play_console"
                                             << "GooglePlayConsoleSetupPage"
                                             << "" << QStringList{"App package name"};
        QTest::newRow("aws") << "aws"
                             << "AwsSetupPage"
                             << ""
                             << QStringList{"Access key ID", "Secret access key*",
                                            "Main region=ap-south-1"};
        QTest::newRow("azure") << "azure"
                               << "AzureSetupPage"
                               << ""
                               << QStringList{"Directory (tenant) ID", "Application (client) ID",
                                              "Client secret*", "Subscription ID"};
        QTest::newRow("gcp") << "gcp"
                             << "GcpSetupPage"
                             << ""
                             << QStringList{"Service account JSON*",
                                            "Billing export table (optional)"};
    }

    // Left half-way and opened again from the catalogue: a new page on step 0 with its inputs
    // as at creation; the old page and its inputs are gone.
    void freshWhenPushedAgain()
    {
        using namespace ConnectorPageStatesTest;
        QFETCH(QString, key);
        QFETCH(QString, className);
        QFETCH(QString, routeName);
        QFETCH(QStringList, inputs);
        ConnectorStage stage;
        QVERIFY(stage.open());
        QPointer<QWidget> first = stage.connect(key);
        QVERIFY(first);
        QCOMPARE(QString::fromLatin1(first->metaObject()->className()), className);
        QCOMPARE(ConnectorRoutes::routeNameOf(first), routeName);
        QCOMPARE(inputsOf(first), inputs);
        if (auto* wizard = qobject_cast<SetupWizardFrame*>(first)) {
            QCOMPARE(wizard->step(), 0);
            QVERIFY(!wizard->isSubmitting());
            QVERIFY(!wizard->error());
            QCOMPARE(wizard->pager()->page(), 0);
            wizard->go(1);
        }
        if (auto* cloud = first->findChild<CloudConnectScaffold*>()) {
            QCOMPARE(cloud->step(), 0);
            QVERIFY(cloud->selected().isEmpty());
            QVERIFY(cloud->recipeKey().isEmpty());
            QVERIFY(!cloud->isLoadingRecipe());
            QVERIFY(!cloud->isSubmitting());
            QVERIFY(!cloud->outcome());
            cloud->go(2);
        }
        QList<QPointer<ElegantTextField>> fields;
        for (ElegantTextField* field : first->findChildren<ElegantTextField*>()) {
            field->setText(QStringLiteral("half typed"));
            fields.append(field);
        }
        stage.navigator->pop();
        QTRY_VERIFY_WITH_TIMEOUT(!first, 3000);
        for (const QPointer<ElegantTextField>& field : fields) {
            QVERIFY(!field);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!stage.page->isLoading(), 3000);

        QPointer<QWidget> again = stage.connect(key);
        QVERIFY(again);
        QCOMPARE(inputsOf(again), inputs);
        if (auto* wizard = qobject_cast<SetupWizardFrame*>(again)) {
            QCOMPARE(wizard->step(), 0);
        }
        if (auto* cloud = again->findChild<CloudConnectScaffold*>()) {
            QCOMPARE(cloud->step(), 0);
        }
        if (auto* mailgun = qobject_cast<MailgunSetupPage*>(again)) {
            QCOMPARE(mailgun->region(), QStringLiteral("us"));
        }
    }

    // The Razorpay wizard that closes with true leads on to the first-time settings.
    void razorpayLeadsToFirstTimeSettings()
    {
        using namespace ConnectorPageStatesTest;
        FakeService& fake = m_fixture.fake();
        fake.on("POST", QStringLiteral("/oauth/razorpay/byok"),
                FakeService::Reply::json({{"status", "success"}}));
        fake.on("GET", QStringLiteral("/bios/input-streams/by-product"),
                FakeService::Reply::json({{"id", "s1"},
                                          {"provider", "razorpay"},
                                          {"kind", "POLL"},
                                          {"cadenceMinutes", 60}}));
        ConnectorStage stage;
        QVERIFY(stage.open());
        auto* wizard =
            qobject_cast<RazorpayByokSetupPage*>(stage.connect(QStringLiteral("razorpay")));
        QVERIFY(wizard);
        SetupWizardTestSupport::toEntryStep(wizard);
        SetupWizardTestSupport::typeInto(wizard->keyIdField(), QStringLiteral("rzp_test_abc"));
        SetupWizardTestSupport::typeInto(wizard->keySecretField(), QString(16, QLatin1Char('s')));
        wizard->primaryButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(wizard->step(), 2, 5000);
        wizard->findChild<QAbstractButton*>(QStringLiteral("setup-back-to-settings"))->click();
        ConnectionSettingsPage* settings = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (settings = qobject_cast<ConnectionSettingsPage*>(stage.navigator->topWidget())), 5000);
        QVERIFY(settings->params().isFirstTimeSetup);
        QCOMPARE(ConnectorRoutes::routeNameOf(settings),
                 QString::fromLatin1(ConnectorRoutes::kConnectionSettings));
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestConnectorPageStates);
#include "tst_connector_page_states.moc"
