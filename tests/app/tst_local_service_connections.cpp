#include "support/fixtures.h"
#include "support/overlay_window.h"
#include "support/scripted_web_authenticator.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"
#include "local-service/local_service_routes.h"
#include "services/tst_dio_client_support.h"

#include "pages/settings/accounts_connections_page.h"
#include "pages/settings/connection_settings_page.h"
#include "services/rest/connections/oauth_asset_picker.h"
#include "services/stores/preferences_store.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/toast_log.h"
#include "utils/async_errors.h"
#include "widgets/oauth/oauth_asset_picker_sheet.h"

#include <QAbstractButton>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace LocalServiceConnectionsTest {

// What the consent page's "Allow" sends back for a provider whose channels are picked next.
QUrl allowed(const QUrl& address, const WebAuthOptions& options)
{
    const QUrlQuery sent(address);
    QUrlQuery back;
    back.addQueryItem(QStringLiteral("status"), QStringLiteral("success"));
    back.addQueryItem(QStringLiteral("message"), QStringLiteral("Connected"));
    if (sent.queryItemValue(QStringLiteral("pick")) == QLatin1String("1")) {
        back.addQueryItem(QStringLiteral("pendingSelection"), QStringLiteral("true"));
    }
    back.addQueryItem(QStringLiteral("state"), sent.queryItemValue(QStringLiteral("state")));
    QUrl callback(options.callbackScheme + QStringLiteral("://callback"));
    callback.setQuery(back);
    return callback;
}

void pressOn(AccountsConnectionsPage* page, const QString& key, const QString& action)
{
    QWidget* entry = page->findChild<QWidget*>(QStringLiteral("entry-") + key);
    QVERIFY(entry);
    auto* button = entry->findChild<QAbstractButton*>(action);
    QVERIFY(button && button->isEnabled());
    button->click();
}

// Waits for the first-time settings on top of the page, saves them and waits for the page.
bool saveFirstTimeSettings(RouterNavigator* navigator, AccountsConnectionsPage* page)
{
    ConnectionSettingsPage* settings = nullptr;
    if (!QTest::qWaitFor(
            [&] {
                return (settings = qobject_cast<ConnectionSettingsPage*>(navigator->topWidget()));
            },
            5000) ||
        !settings->params().isFirstTimeSetup) {
        return false;
    }
    if (!QTest::qWaitFor(
            [&] { return settings->saveButton() && settings->saveButton()->isEnabled(); }, 3000)) {
        return false;
    }
    settings->saveButton()->click();
    return QTest::qWaitFor([&] { return navigator->topWidget() == page; }, 5000);
}

} // namespace LocalServiceConnectionsTest

// The connection road of the local-service table, walked by the accounts page against the
// table's own routes: Slack is connected through the consent page and its first-time settings
// saved; LinkedIn is connected again with two of its pages picked; Slack is disconnected.
class TestLocalServiceConnections final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        m_fixture.storeTokens(QStringLiteral("tok-local"), QStringLiteral("tok-refresh"), 3600'000);
        ToastLog::clear();
        m_services = LocalServiceRoutes::load(QDir(Fixtures::dir()));
        for (auto& [key, service] : m_services) {
            QVERIFY(service->listen());
        }
        EnvConfig::setHostOverridesForTesting(
            {m_services.at("api")->baseUrl(), m_services.at("auth")->baseUrl(),
             m_services.at("ai")->baseUrl(), m_services.at("sm")->baseUrl()});
    }

    void cleanup()
    {
        m_host.reset();
        setOAuthAssetPickerPresenter({});
        WebAuthenticator::setInstance(nullptr);
        m_services.clear();
        m_fixture.tearDown();
    }

    // The consent page is a web page whose buttons answer the app's callback scheme.
    void consentPageIsServed()
    {
        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(
            m_services.at("auth")->url(QStringLiteral("/oauth/consent?pick=1&state=abc")))));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 3000);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QVERIFY(reply->header(QNetworkRequest::ContentTypeHeader)
                    .toString()
                    .startsWith(QLatin1String("text/html")));
        const QByteArray page = reply->readAll();
        QVERIFY(page.contains("-auth://callback?"));
        QVERIFY(page.contains("pendingSelection"));
    }

    void connectPickSettingsDisconnect()
    {
        using namespace LocalServiceConnectionsTest;
        auto authenticator = std::make_unique<ScriptedWebAuthenticator>();
        ScriptedWebAuthenticator* auth = authenticator.get();
        WebAuthenticator::setInstance(std::move(authenticator));
        installOAuthAssetPickerPresenter();
        QUrl opened;
        QNetworkAccessManager browser;
        // Like the sign-in window: the consent page is loaded, then "Allow" is pressed.
        auth->setScript([&opened, &browser](const QUrl& address, const WebAuthOptions& options) {
            opened = address;
            std::unique_ptr<QNetworkReply> reply(browser.get(QNetworkRequest(address)));
            (void)QTest::qWaitFor([&reply] { return reply->isFinished(); }, 3000);
            return allowed(address, options);
        });
        auto* navigator = new RouterNavigator(QStringLiteral("shell"));
        QPointer<AccountsConnectionsPage> page = new AccountsConnectionsPage(
            PreferencesStore::instance(), std::make_unique<AccountsConnectionsController>());
        navigator->push({page.data()});
        m_host.reset(openOverlayWindow(navigator, QSize(1200, 1000)));
        QVERIFY(m_host);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 5000);
        QVERIFY(page->connectedProviders().value(QStringLiteral("linkedin")));
        QVERIFY(!page->connectedProviders().value(QStringLiteral("slack")));

        // Slack: consent, then its first-time settings, saved.
        pressOn(page, QStringLiteral("slack"), QStringLiteral("entry-connect"));
        QVERIFY(saveFirstTimeSettings(navigator, page));
        QCOMPARE(opened.path(), QStringLiteral("/oauth/consent"));
        QVERIFY(page->connectedProviders().value(QStringLiteral("slack")));
        QVERIFY(shownToastTitles().contains(QStringLiteral("Connected successfully!")));

        // LinkedIn again: consent, two of its three pages picked, then its settings.
        pressOn(page, QStringLiteral("linkedin"), QStringLiteral("entry-reconnect"));
        OAuthAssetPickerBody* picker = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((picker = m_host->findChild<OAuthAssetPickerBody*>()), 5000);
        QCOMPARE(QUrlQuery(opened).queryItemValue(QStringLiteral("pick")), QStringLiteral("1"));
        QTRY_VERIFY_WITH_TIMEOUT(picker->state() == OAuthAssetPickerBody::State::listed, 3000);
        QCOMPARE(picker->assets().size(), qsizetype(3));
        picker->toggle(QStringLiteral("org-bakery"));
        picker->toggle(QStringLiteral("org-cafe"));
        AsyncErrors::detach(picker->attach());
        QVERIFY(saveFirstTimeSettings(navigator, page));
        QVERIFY(shownToastTitles().filter(QStringLiteral("Connected. ")).size() == 1);

        AsyncErrors::detach(page->confirmDisconnect(QStringLiteral("Slack")));
        QAbstractButton* confirm = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (confirm = m_host->findChild<QAbstractButton*>(QStringLiteral("dialogConfirm"))), 3000);
        confirm->click();
        QTRY_VERIFY_WITH_TIMEOUT(shownToastTitles().contains(QStringLiteral("Slack disconnected")),
                                 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!page->connectedProviders().value(QStringLiteral("slack")), 5000);
    }

private:
    DioTestSupport::Fixture m_fixture;
    LocalServiceRoutes::Services m_services;
    std::unique_ptr<OverlayHost> m_host;
};

KELD_TEST(TestLocalServiceConnections);
#include "tst_local_service_connections.moc"
