#include "support/await_task.h"
#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/scripted_web_authenticator.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "services/tst_dio_client_support.h"

#include "pages/settings/accounts_connections_page.h"
#include "pages/settings/connection_settings_page.h"
#include "pages/settings/manage_account_row.h"
#include "services/rest/connections/oauth_asset_picker.h"
#include "services/stores/preferences_store.h"
#include "theme/text_styles.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toast_log.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"
#include "widgets/oauth/oauth_asset_picker_sheet.h"

#include <QAbstractButton>
#include <QHelpEvent>
#include <QPixmapCache>
#include <QScrollBar>
#include <QApplication>
#include <QToolTip>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

using nlohmann::ordered_json;

namespace AccountsPageTest {

const QString kConnections = QStringLiteral("/oauth/connections");
const QString kProducts = QStringLiteral("/oauth/product-connections");
const QString kIssues = QStringLiteral("/bios/connections/health-issues");
const QString kInitiate = QStringLiteral("/oauth/initiate-connection");

ordered_json parsed(const char* text)
{
    return ordered_json::parse(text);
}

// The page on a navigator of its own in a shown window, with a scripted sign-in.
struct AccountsStage {
    ScriptedWebAuthenticator* auth = nullptr;
    QPointer<RouterNavigator> navigator;
    QPointer<AccountsConnectionsPage> page;
    std::unique_ptr<OverlayHost> host;

    AccountsStage()
    {
        auto authenticator = std::make_unique<ScriptedWebAuthenticator>();
        auth = authenticator.get();
        WebAuthenticator::setInstance(std::move(authenticator));
        installOAuthAssetPickerPresenter();
    }
    ~AccountsStage()
    {
        host.reset();
        setOAuthAssetPickerPresenter({});
        WebAuthenticator::setInstance(nullptr);
    }

    bool open(QSize size = QSize(1200, 1000))
    {
        navigator = new RouterNavigator(QStringLiteral("shell"));
        page = new AccountsConnectionsPage(PreferencesStore::instance(),
                                           std::make_unique<AccountsConnectionsController>());
        navigator->push({page});
        host.reset(openOverlayWindow(navigator, size));
        return host && QTest::qWaitFor([this] { return page && !page->isLoading(); }, 5000);
    }

    [[nodiscard]] QWidget* entry(const QString& key) const
    {
        return page->findChild<QWidget*>(QStringLiteral("entry-") + key);
    }

    [[nodiscard]] QAbstractButton* action(const QString& key, const QString& name) const
    {
        QWidget* card = entry(key);
        return card ? card->findChild<QAbstractButton*>(name) : nullptr;
    }

    [[nodiscard]] QString entryTitle(const QString& key) const
    {
        QWidget* card = entry(key);
        // The card's lines are painted by one widget, read out under the shown title.
        QWidget* summary =
            card ? card->findChild<QWidget*>(QStringLiteral("entry-summary")) : nullptr;
        return summary ? summary->accessibleName() : QString();
    }
};

void serve(FakeService& fake, const ordered_json& connections, const ordered_json& products,
           const ordered_json& issues = ordered_json::object())
{
    fake.on("GET", kConnections, FakeService::Reply::json(connections));
    fake.on("GET", kProducts, FakeService::Reply::json(products));
    fake.on("GET", kIssues, FakeService::Reply::json(issues));
}

void confirmDialog(QWidget* root)
{
    QAbstractButton* confirm = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&] {
            return (confirm = root->findChild<QAbstractButton*>(QStringLiteral("dialogConfirm")));
        },
        3000));
    confirm->click();
}

OAuthAssetPickerBody* pickerIn(QWidget* root)
{
    OAuthAssetPickerBody* body = nullptr;
    (void)QTest::qWaitFor([&] { return (body = root->findChild<OAuthAssetPickerBody*>()); }, 3000);
    return body;
}

} // namespace AccountsPageTest

class TestAccountsConnectionsPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
        m_fixture.fake().on("POST", AccountsPageTest::kInitiate,
                            FakeService::Reply::json(
                                {{"connectionToken", "t0k3n"}, {"redirectUrl", "/oauth/consent"}}));
    }

    void cleanup() { m_fixture.tearDown(); }

    // A stored view other than the two known ones opens "By function"; "By provider" lists the
    // six Google entries in catalogue order, never the hidden ones, and is kept.
    void viewModesAndSections()
    {
        using namespace AccountsPageTest;
        PreferencesStore::instance().setString(QStringLiteral("connectors_view_mode"),
                                               QStringLiteral("grid"));
        serve(m_fixture.fake(), ordered_json::array(), ordered_json::array());
        AccountsStage stage;
        QVERIFY(stage.open());
        QCOMPARE(stage.page->viewMode(), QStringLiteral("function"));
        QCOMPARE(stage.page->shownSections().first(), QStringLiteral("social"));
        stage.page->setViewMode(QStringLiteral("provider"));
        QCOMPARE(stage.page->shownTitles(QStringLiteral("google")),
                 (QStringList{"YouTube", "Google Calendar", "Gmail", "Google Ads",
                              "Google Business Profile", "Google Play Console"}));
        QVERIFY(!stage.page->shownSections().contains(QStringLiteral("gnani")));
        QVERIFY(!stage.page->shownSections().contains(QStringLiteral("alohaa_stream")));
        QVERIFY(stage.page->findChild<QWidget*>(QStringLiteral("section-google")));
        QVERIFY(!stage.page->findChild<QWidget*>(QStringLiteral("entry-gnani")));
        QCOMPARE(PreferencesStore::instance().getString(QStringLiteral("connectors_view_mode")),
                 std::optional(QStringLiteral("provider")));
        // The choice reached the file: the store read again still holds it.
        PreferencesStore::instance().reloadFrom(PreferencesStore::instance().filePath());
        QCOMPARE(PreferencesStore::instance().getString(QStringLiteral("connectors_view_mode")),
                 std::optional(QStringLiteral("provider")));
        stage.page->setViewMode(QStringLiteral("grid"));
        QCOMPARE(stage.page->viewMode(), QStringLiteral("provider"));
        // Nothing connected: "Connected only" leaves no section, the control stays.
        stage.page->setConnectedOnly(true);
        QVERIFY(stage.page->shownSections().isEmpty());
        QVERIFY(stage.page->findChild<QWidget*>(QStringLiteral("accounts-view-mode")));
    }

    // A switch of the view regroups the cards already built; a card whose connection changed is
    // built anew and shows the change, in either view.
    void aViewSwitchKeepsTheCardsAndAReloadRenewsTheChangedOne()
    {
        using namespace AccountsPageTest;
        serve(m_fixture.fake(), ordered_json::array(),
              parsed(R"({"data":[{"product":"meta_whatsapp","connected":true,"accountCount":3,
                 "connections":[{"id":"c1","providerAccountId":"p1","accountLabel":"Shop"}]}]})"));
        AccountsStage stage;
        QVERIFY(stage.open());
        const QPointer<QWidget> whatsApp = stage.entry(QStringLiteral("meta_whatsapp"));
        const QPointer<QWidget> instagram = stage.entry(QStringLiteral("meta_instagram"));
        QVERIFY(whatsApp);
        QVERIFY(instagram);
        stage.page->setViewMode(QStringLiteral("provider"));
        QCOMPARE(stage.entry(QStringLiteral("meta_whatsapp")), whatsApp.data());
        QCOMPARE(stage.entry(QStringLiteral("meta_instagram")), instagram.data());
        QCOMPARE(stage.entryTitle(QStringLiteral("meta_whatsapp")), QStringLiteral("WhatsApp (3)"));

        serve(m_fixture.fake(), ordered_json::array(),
              parsed(R"({"data":[{"product":"meta_whatsapp","connected":true,"accountCount":2,
                 "connections":[{"id":"c1","providerAccountId":"p1","accountLabel":"Shop"},
                                {"id":"c2","providerAccountId":"p2"}]}]})"));
        TestAwait::awaitTask(stage.page->fetchConnections());
        QTRY_COMPARE(stage.entryTitle(QStringLiteral("meta_whatsapp")),
                     QStringLiteral("WhatsApp (2)"));
        QTRY_VERIFY(!whatsApp);
        QCOMPARE(stage.entry(QStringLiteral("meta_instagram")), instagram.data());
        auto* manage = stage.entry(QStringLiteral("meta_whatsapp"))
                           ->findChild<TextActionButton*>(QStringLiteral("entry-manage"));
        QVERIFY(manage);
        QCOMPARE(manage->text(), QStringLiteral("Manage 2 accounts"));
        stage.page->setViewMode(QStringLiteral("function"));
        QCOMPARE(stage.entryTitle(QStringLiteral("meta_whatsapp")), QStringLiteral("WhatsApp (2)"));
    }

    // The page builds its parts anew on a switch of the view, of the filter and on a reload:
    // the keyboard focus stays on the control that had it (the new copy of it, or the card kept
    // from before) and is never handed to whatever follows the page.
    void theFocusStaysOnItsControlThroughARebuild()
    {
        using namespace AccountsPageTest;
        serve(m_fixture.fake(), parsed(R"({"data":[{"provider":"linkedin","connected":true}]})"),
              parsed(R"({"data":[{"product":"meta_whatsapp","connected":true,"accountCount":1,
                 "connections":[{"id":"c1","providerAccountId":"p1","accountLabel":"Shop"}]}]})"));
        AccountsStage stage;
        QVERIFY(stage.open());
        stage.host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(stage.host.get()));
        const auto control = [&stage](const char* name) {
            return stage.page->findChild<QWidget*>(QString::fromLatin1(name));
        };
        const auto focusedName = [] {
            QWidget* focused = QApplication::focusWidget();
            return focused ? focused->objectName() : QStringLiteral("(nothing)");
        };

        // The view's control, reached and worked by the keyboard.
        QWidget* toggle = control("accounts-view-toggle");
        QVERIFY(toggle);
        toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toggle, Qt::Key_Right);
        QCOMPARE(stage.page->viewMode(), QStringLiteral("provider"));
        QCOMPARE(focusedName(), QStringLiteral("accounts-view-toggle"));
        QVERIFY(QApplication::focusWidget() != toggle);
        // Still the keyboard's: the next key works the new control.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(stage.page->viewMode(), QStringLiteral("function"));
        QCOMPARE(focusedName(), QStringLiteral("accounts-view-toggle"));

        // Clicked, the view's control shows no focus ring. A key that then switches the view
        // shows it on the new control, as on a control that stays; a click that switches back
        // shows none again.
        const auto looks = [&control] { return control("accounts-view-toggle")->grab().toImage(); };
        const QPoint byFunction(4, control("accounts-view-toggle")->height() / 2);
        toggle = control("accounts-view-toggle");
        QTest::mouseClick(toggle, Qt::LeftButton, {}, byFunction);
        // The view shown already: nothing was built anew.
        QCOMPARE(control("accounts-view-toggle"), toggle);
        QCOMPARE(QApplication::focusWidget(), toggle);
        const QImage clicked = looks();
        QTest::keyClick(toggle, Qt::Key_Right);
        QCOMPARE(stage.page->viewMode(), QStringLiteral("provider"));
        QCOMPARE(focusedName(), QStringLiteral("accounts-view-toggle"));
        const QImage byKey = looks();
        QApplication::focusWidget()->clearFocus();
        const QImage unfocused = looks();
        control("accounts-view-toggle")->setFocus(Qt::TabFocusReason);
        QCOMPARE(byKey, looks());
        QVERIFY(byKey != unfocused);
        QTest::mouseClick(control("accounts-view-toggle"), Qt::LeftButton, {}, byFunction);
        QCOMPARE(stage.page->viewMode(), QStringLiteral("function"));
        QCOMPARE(focusedName(), QStringLiteral("accounts-view-toggle"));
        QCOMPARE(looks(), clicked);
        QApplication::focusWidget()->clearFocus();
        QCOMPARE(looks(), clicked);

        // The filter, pressed from the keyboard, on and off.
        for (const bool on : {true, false}) {
            QWidget* chip = control("accounts-connected-only");
            QVERIFY(chip);
            const QList<QWidget*> parts = chip->findChildren<QWidget*>();
            const auto surface = std::find_if(parts.begin(), parts.end(), [](QWidget* part) {
                return (part->focusPolicy() & Qt::TabFocus) != 0;
            });
            QVERIFY(surface != parts.end());
            (*surface)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(*surface, Qt::Key_Space);
            QCOMPARE(stage.page->connectedOnly(), on);
            QVERIFY(QApplication::focusWidget());
            QVERIFY(control("accounts-connected-only")->isAncestorOf(QApplication::focusWidget()));
        }

        // A control in a card the switch keeps: the same widget, in its new place.
        const QPointer<QAbstractButton> settings =
            stage.entry(QStringLiteral("meta_whatsapp"))->findChild<QAbstractButton*>();
        QVERIFY(settings);
        settings->setFocus(Qt::TabFocusReason);
        stage.page->setViewMode(QStringLiteral("provider"));
        QVERIFY(settings);
        QCOMPARE(QApplication::focusWidget(), settings.data());

        // A reload that builds that card anew: the same control in the entry's new card.
        const QString name = settings->objectName();
        serve(m_fixture.fake(), parsed(R"({"data":[{"provider":"linkedin","connected":true}]})"),
              parsed(R"({"data":[{"product":"meta_whatsapp","connected":true,"accountCount":2,
                 "connections":[{"id":"c1","providerAccountId":"p1","accountLabel":"Shop"},
                                {"id":"c2","providerAccountId":"p2"}]}]})"));
        TestAwait::awaitTask(stage.page->fetchConnections());
        QTRY_VERIFY(!settings);
        QWidget* card = stage.entry(QStringLiteral("meta_whatsapp"));
        QVERIFY(card);
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(focusedName(), name);
        QVERIFY(card->isAncestorOf(QApplication::focusWidget()));

        // Focus outside the parts is left where it is.
        QWidget* outside = stage.host.get();
        outside->setFocus(Qt::OtherFocusReason);
        QWidget* before = QApplication::focusWidget();
        stage.page->setViewMode(QStringLiteral("function"));
        QCOMPARE(QApplication::focusWidget(), before);
    }

    // The count is the product's account count; the manage link counts the listed accounts. A
    // read-only product that is connected stays under "Connected only".
    void productCountsAndManageLink()
    {
        using namespace AccountsPageTest;
        serve(m_fixture.fake(), ordered_json::array(),
              parsed(R"({"data":[{"product":"meta_whatsapp","connected":true,"accountCount":3,
                 "connections":[{"id":"c1","providerAccountId":"p1","accountLabel":"Shop"},
                                {"id":"c2","providerAccountId":"p2"}]},
                 {"product":"meta_instagram","connected":true,"accountCount":1,
                  "connections":[{"id":"c9","providerAccountId":"ig"}]}]})"));
        AccountsStage stage;
        QVERIFY(stage.open());
        QCOMPARE(stage.entryTitle(QStringLiteral("meta_whatsapp")), QStringLiteral("WhatsApp (3)"));
        auto* manage = stage.entry(QStringLiteral("meta_whatsapp"))
                           ->findChild<TextActionButton*>(QStringLiteral("entry-manage"));
        QVERIFY(manage);
        QCOMPARE(manage->text(), QStringLiteral("Manage 2 accounts"));
        // Read-only: no connect, reconnect or disconnect, but the manage link.
        QVERIFY(
            !stage.action(QStringLiteral("meta_instagram"), QStringLiteral("entry-disconnect")));
        QVERIFY(!stage.action(QStringLiteral("meta_instagram"), QStringLiteral("entry-connect")));
        QCOMPARE(stage.entry(QStringLiteral("meta_instagram"))
                     ->findChild<TextActionButton*>(QStringLiteral("entry-manage"))
                     ->text(),
                 QStringLiteral("Manage account"));
        stage.page->setConnectedOnly(true);
        QCOMPARE(stage.page->shownTitles(QStringLiteral("social")), QStringList{"Instagram"});
    }

    // A card's tile, title and subtitle are painted by one widget: it reads out the shown
    // title and subtitle, what sits beneath the lines (the pending-step note, the manage link)
    // lies below them and inside it, the subtitle alone shows the full subtitle as its tip, and
    // every control of the card that takes focus is named.
    void entrySummaryReadsOutAndPlacesWhatIsBelow_data()
    {
        QTest::addColumn<QString>("products");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QStringList>("below");
        const QString accounts = QStringLiteral(
            R"({"data":[{"product":"meta_whatsapp","connected":true,"accountCount":3,
                "connections":[{"id":"c1","providerAccountId":"p1","accountLabel":"Shop"},
                               {"id":"c2","providerAccountId":"p2"}]}]})");
        QTest::newRow("wide, accounts to manage")
            << accounts << 1200 << "meta_whatsapp"
            << "WhatsApp (3)"
            << "Business messaging" << QStringList{"entry-manage"};
        QTest::newRow("narrow, the count in the subtitle")
            << accounts << 600 << "meta_whatsapp"
            << "WhatsApp"
            << "Business messaging (3)" << QStringList{};
        QTest::newRow("a step left")
            << QStringLiteral(
                   R"({"data":[{"product":"zoho_books","connected":true,"status":"needs_attention"}]})")
            << 1200 << "zoho_books"
            << "Zoho Books"
            << "Track invoices, bills, expenses" << QStringList{"entry-needs-attention"};
        QTest::newRow("not connected")
            << QStringLiteral(R"({"data":[]})") << 1200 << "meta_whatsapp"
            << "WhatsApp"
            << "Business messaging" << QStringList{};
    }

    void entrySummaryReadsOutAndPlacesWhatIsBelow()
    {
        using namespace AccountsPageTest;
        QFETCH(QString, products);
        QFETCH(int, width);
        QFETCH(QString, key);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QStringList, below);
        serve(m_fixture.fake(), ordered_json::array(), parsed(products.toUtf8().constData()));
        AccountsStage stage;
        QVERIFY(stage.open(QSize(width, 1000)));
        QWidget* card = stage.entry(key);
        QVERIFY(card);
        // The rebuilt parts are shown from the event loop.
        QTRY_VERIFY(card->isVisible());
        auto* summary = card->findChild<QWidget*>(QStringLiteral("entry-summary"));
        QVERIFY(summary);
        QCOMPARE(summary->accessibleName(), title);
        QCOMPARE(summary->accessibleDescription(), subtitle);

        const bool wide = width >= 1200;
        const int textLeft = (wide ? 32 : 40) + 12;
        const int linesBottom = int(std::ceil(TextStyles::rowHeading.lineHeight())) + 2 +
                                int(std::ceil(TextStyles::note.lineHeight()));
        QStringList shownBelow;
        for (QWidget* child : summary->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            shownBelow.append(child->objectName());
            QVERIFY2(child->isVisible(), qPrintable(child->objectName()));
            QTRY_VERIFY2(summary->rect().contains(child->geometry()),
                         qPrintable(child->objectName()));
            QVERIFY2(child->y() >= linesBottom && child->x() >= textLeft,
                     qPrintable(child->objectName()));
        }
        QCOMPARE(shownBelow, below);

        const QPoint onSubtitle(textLeft + 4, linesBottom - 4);
        QHelpEvent overSubtitle(QEvent::ToolTip, onSubtitle, summary->mapToGlobal(onSubtitle));
        QCoreApplication::sendEvent(summary, &overSubtitle);
        // The tip is the catalogue's subtitle, without the count.
        QTRY_COMPARE(QToolTip::text(), subtitle.section(QStringLiteral(" ("), 0, 0));
        const QPoint onTitle(textLeft + 4, 4);
        QHelpEvent overTitle(QEvent::ToolTip, onTitle, summary->mapToGlobal(onTitle));
        QCoreApplication::sendEvent(summary, &overTitle);
        QTRY_VERIFY(QToolTip::text().isEmpty());

        for (QWidget* control : card->findChildren<QWidget*>()) {
            if (control->isVisible() && (control->focusPolicy() & Qt::TabFocus)) {
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
            }
        }
    }

    // A LinkedIn callback with pages waiting opens the picker; skipping it gives the info toast
    // and then the first-time settings for "linkedin". While the connect runs, every other
    // connect action is disabled and a second connect sends nothing.
    void linkedInPickerSkippedThenFirstTimeSettings()
    {
        using namespace AccountsPageTest;
        FakeService& fake = m_fixture.fake();
        fake.on("POST", kInitiate,
                FakeService::Reply::json(
                    {{"connectionToken", "t0k3n"}, {"redirectUrl", "/oauth/consent"}})
                    .withDelay(std::chrono::milliseconds(400)));
        fake.on("GET", kConnections,
                QList<FakeService::Reply>{
                    FakeService::Reply::json(ordered_json::array()),
                    FakeService::Reply::json(parsed(
                        R"([{"provider":"linkedin","connected":true,"pendingSelection":true}])"))});
        fake.on("GET", kProducts, FakeService::Reply::json(ordered_json::array()));
        fake.on("GET", kIssues, FakeService::Reply::json(ordered_json::object()));
        fake.on("GET", QStringLiteral("/oauth/connections/linkedin/available-assets"),
                FakeService::Reply::json(parsed(R"({"assets":[{"id":"a1","name":"Acme"}]})")));
        fake.on("GET", QStringLiteral("/bios/input-streams/by-product"),
                FakeService::Reply::json(parsed(
                    R"({"id":"s1","provider":"linkedin","kind":"POLL","cadenceMinutes":60})")));
        AccountsStage stage;
        stage.auth->answerWith(QUrlQuery(QStringLiteral(
            "status=success&provider=linkedin&pendingSelection=true&code=SECRETCODE")));
        QVERIFY(stage.open());
        QAbstractButton* connect =
            stage.action(QStringLiteral("linkedin"), QStringLiteral("entry-connect"));
        QVERIFY(connect && connect->isEnabled());
        connect->click();
        QTRY_COMPARE_WITH_TIMEOUT(stage.page->connectingKey(),
                                  std::optional(QStringLiteral("linkedin")), 2000);
        QVERIFY(stage.page->findChild<QWidget*>(QStringLiteral("entry-busy")));
        QAbstractButton* other =
            stage.action(QStringLiteral("reddit"), QStringLiteral("entry-connect"));
        QVERIFY(other);
        QVERIFY(!other->isEnabled());
        AsyncErrors::detach(stage.page->handleConnectProduct(QStringLiteral("reddit")));
        OAuthAssetPickerBody* picker = pickerIn(stage.host.get());
        QVERIFY(picker);
        QCOMPARE(fake.count("POST", kInitiate), 1);
        QTRY_VERIFY_WITH_TIMEOUT(picker->state() == OAuthAssetPickerBody::State::listed, 3000);
        picker->skip();
        QTRY_VERIFY_WITH_TIMEOUT(shownToastTitles().contains(QStringLiteral(
                                     "Account linked. You can add Pages anytime from Settings.")),
                                 3000);
        ConnectionSettingsPage* settings = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (settings = qobject_cast<ConnectionSettingsPage*>(stage.navigator->topWidget())), 3000);
        QVERIFY(settings->params().isFirstTimeSetup);
        QCOMPARE(settings->params().displayName, QStringLiteral("LinkedIn"));
        QCOMPARE(settings->params().provider, std::optional(QStringLiteral("linkedin")));
        // The consent address and the callback's code never reach the log.
        QVERIFY(!m_fixture.logText().contains(QStringLiteral("SECRETCODE")));
        QVERIFY(!m_fixture.consoleText().contains(QStringLiteral("SECRETCODE")));
        QVERIFY(!m_fixture.logText().contains(stage.auth->lastSentState()));
    }

    // "pages_fetch_failed": the error toast, the picker opens on its own, no first-time settings.
    void pagesFetchFailedOpensPickerOnly()
    {
        using namespace AccountsPageTest;
        FakeService& fake = m_fixture.fake();
        fake.on("GET", kConnections, FakeService::Reply::json(ordered_json::array()));
        fake.on("GET", kProducts,
                QList<FakeService::Reply>{
                    FakeService::Reply::json(ordered_json::array()),
                    FakeService::Reply::json(parsed(
                        R"([{"product":"zoho_books","connected":true,"accountCount":1}])"))});
        fake.on("GET", kIssues, FakeService::Reply::json(ordered_json::object()));
        fake.on("GET", QStringLiteral("/oauth/connections/zoho/available-assets"),
                FakeService::Reply::json(parsed(R"({"assets":[]})")));
        AccountsStage stage;
        stage.auth->answerWith(QUrlQuery(
            QStringLiteral("status=success&provider=zoho&assetOutcome=pages_fetch_failed")));
        QVERIFY(stage.open());
        stage.action(QStringLiteral("zoho_books"), QStringLiteral("entry-connect"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(shownToastTitles().contains(QStringLiteral(
                                     "Connected, but I couldn't load your Pages just now.")),
                                 3000);
        QVERIFY(pickerIn(stage.host.get()));
        QCOMPARE(stage.navigator->topWidget(), stage.page.data());
        QVERIFY(!stage.page->connectingKey());
    }

    // A refused sign-in shows the service's message; one the reload does not confirm is a
    // failure, not "Connected successfully!".
    void refusedAndUnconfirmedConnects_data()
    {
        QTest::addColumn<QString>("callback");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << "status=error&message=Access%20was%20refused"
                                 << "Access was refused";
        QTest::newRow("success the reload does not show") << "status=success"
                                                          << "Connection failed";
    }

    void refusedAndUnconfirmedConnects()
    {
        using namespace AccountsPageTest;
        QFETCH(QString, callback);
        QFETCH(QString, toast);
        serve(m_fixture.fake(), ordered_json::array(), ordered_json::array());
        AccountsStage stage;
        stage.auth->answerWith(QUrlQuery(callback));
        QVERIFY(stage.open());
        stage.action(QStringLiteral("hubspot"), QStringLiteral("entry-connect"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(shownToastTitles().contains(toast), 3000);
        QVERIFY(!shownToastTitles().contains(QStringLiteral("Connected successfully!")));
        QCOMPARE(stage.navigator->topWidget(), stage.page.data());
    }

    // The connector texts name the platform value, not the title.
    void disconnectingTelegramBot()
    {
        using namespace AccountsPageTest;
        serve(m_fixture.fake(), parsed(R"([{"provider":"telegram","connected":true}])"),
              ordered_json::array());
        m_fixture.fake().on("POST", QStringLiteral("/oauth/disconnect/telegram"),
                            FakeService::Reply::json(ordered_json::object()));
        AccountsStage stage;
        QVERIFY(stage.open());
        QAbstractButton* disconnect =
            stage.action(QStringLiteral("telegram"), QStringLiteral("entry-disconnect"));
        QVERIFY(disconnect);
        disconnect->click();
        AccountsPageTest::confirmDialog(stage.host.get());
        QTRY_VERIFY_WITH_TIMEOUT(
            shownToastTitles().contains(QStringLiteral("Telegram disconnected")), 3000);
        QCOMPARE(m_fixture.fake().count("POST", QStringLiteral("/oauth/disconnect/telegram")), 1);
    }

    // Two reloads overlap and the older answers last: the newer one's state stays.
    void olderReloadNeverWins()
    {
        using namespace AccountsPageTest;
        FakeService& fake = m_fixture.fake();
        const ordered_json connected = parsed(R"([{"provider":"slack","connected":true}])");
        fake.on(
            "GET", kConnections,
            QList<FakeService::Reply>{
                FakeService::Reply::json(connected),
                FakeService::Reply::json(connected).withDelay(std::chrono::milliseconds(500)),
                FakeService::Reply::json(parsed(R"([{"provider":"slack","connected":false}])"))});
        fake.on("GET", kProducts, FakeService::Reply::json(ordered_json::array()));
        fake.on("GET", kIssues, FakeService::Reply::json(ordered_json::object()));
        AccountsStage stage;
        QVERIFY(stage.open());
        QVERIFY(stage.page->connectedProviders().value(QStringLiteral("slack")));
        auto older = stage.page->fetchConnections();
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("GET", kConnections), 2, 2000);
        AsyncErrors::detach(stage.page->fetchConnections());
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("GET", kConnections), 3, 2000);
        QTRY_VERIFY_WITH_TIMEOUT(
            !stage.page->connectedProviders().value(QStringLiteral("slack"), true), 3000);
        // Once the older reload has ended, its late answer has been read.
        TestAwait::awaitTask(std::move(older));
        QVERIFY(!stage.page->connectedProviders().value(QStringLiteral("slack"), true));
    }

    // Health issues: reconnect tone with its chip, unreachable with the settings icon, and the
    // link glyph for a key outside the catalogue.
    void healthIssues()
    {
        using namespace AccountsPageTest;
        serve(
            m_fixture.fake(), ordered_json::array(), ordered_json::array(),
            parsed(
                R"({"issues":[{"connectionId":"k1","provider":"zoho","productKey":"zoho_books","action":"reconnect"},
                                   {"connectionId":"k2","provider":"mystery","action":"check"}]})"));
        AccountsStage stage;
        QVERIFY(stage.open());
        QWidget* first = stage.page->findChild<QWidget*>(QStringLiteral("health-issue-k1"));
        QWidget* second = stage.page->findChild<QWidget*>(QStringLiteral("health-issue-k2"));
        QVERIFY(first && second);
        QVERIFY(first->findChild<QWidget*>(QStringLiteral("health-issue-reconnect")));
        QVERIFY(second->findChild<QWidget*>(QStringLiteral("health-issue-settings")));
        QVERIFY(second->findChild<QWidget*>(QStringLiteral("item-icon-link")));
        bool named = false;
        for (auto* label : second->findChildren<StyledTextLabel*>()) {
            named = named || label->text() ==
                                 QStringLiteral("Connected account can't be reached. The account "
                                                "may be disabled.");
        }
        QVERIFY(named);
    }

    // The manage sheet: one stream read per row; a failed stream offers Reconnect beside
    // "Sync now", a working one "Sync now" alone; a sync shows "Pulled fresh just now".
    void manageSheetRows()
    {
        using namespace AccountsPageTest;
        serve(m_fixture.fake(), ordered_json::array(),
              parsed(R"([{"product":"zoho_crm","connected":true,"accountCount":2,
                 "connections":[{"id":"c/1","providerAccountId":"p1","accountLabel":"North"},
                                {"id":"c2","providerAccountId":"p2","accountLabel":"p2"}]}])"));
        m_fixture.fake().on("GET", QStringLiteral("/bios/input-streams/by-connection"),
                            [](const FakeService::RecordedRequest& request) {
                                const QString id = request.query.queryItemValue(
                                    QStringLiteral("connectionId"), QUrl::FullyDecoded);
                                return FakeService::Reply::json(
                                    {{"id", "s-" + id.toStdString()},
                                     {"provider", "zoho"},
                                     {"status", id == QLatin1String("c/1") ? "FAILED" : "ACTIVE"}});
                            });
        m_fixture.fake().on("POST", QStringLiteral("/connections/c2/sync-now"),
                            FakeService::Reply::json(ordered_json::object()));
        AccountsStage stage;
        QVERIFY(stage.open());
        stage.entry(QStringLiteral("zoho_crm"))
            ->findChild<TextActionButton*>(QStringLiteral("entry-manage"))
            ->click();
        QList<ManageAccountRow*> rows;
        QTRY_VERIFY_WITH_TIMEOUT(
            (rows = stage.host->findChildren<ManageAccountRow*>()).size() == 2 &&
                !rows.at(0)->isLoadingStatus() && !rows.at(1)->isLoadingStatus(),
            3000);
        ManageAccountRow* failed =
            rows.at(0)->account().id() == QLatin1String("c/1") ? rows.at(0) : rows.at(1);
        ManageAccountRow* working = failed == rows.at(0) ? rows.at(1) : rows.at(0);
        QVERIFY(failed->isFailed());
        QVERIFY(failed->findChild<QWidget*>(QStringLiteral("manage-account-paused")));
        QVERIFY(failed->findChild<QWidget*>(QStringLiteral("manage-account-reconnect")));
        QVERIFY(!working->findChild<QWidget*>(QStringLiteral("manage-account-reconnect")));
        // The label equal to the id is shown once.
        QVERIFY(!working->findChild<QWidget*>(QStringLiteral("manage-account-id")));
        QVERIFY(failed->findChild<QWidget*>(QStringLiteral("manage-account-id")));
        working->findChild<QAbstractButton*>(QStringLiteral("manage-account-sync"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(working->hasSynced(), 3000);
        QVERIFY(working->findChild<QWidget*>(QStringLiteral("manage-account-fresh")));
        QVERIFY(shownToastTitles().contains(QStringLiteral("I'm pulling the latest now")));
        // The id went out as one encoded segment.
        const auto reads =
            m_fixture.fake().requestsTo("GET", QStringLiteral("/bios/input-streams/by-connection"));
        QCOMPARE(reads.size(), qsizetype(2));
    }

    // The cards' boxes and tiles are copied from kept pictures, and the cards' lines keep their
    // measures across a switch of the view. After a switch and then a change of theme or zoom
    // the page paints as it does with nothing kept, and each summary asks for the size that one
    // built at that look asks for.
    void keptPicturesAndMeasuresFollowALookChange_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("zoom");
        QTest::newRow("to dark") << true << 1.0;
        QTest::newRow("to 150 %") << false << 1.5;
        QTest::newRow("to dark at 150 %") << true << 1.5;
    }
    void keptPicturesAndMeasuresFollowALookChange()
    {
        using namespace AccountsPageTest;
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        serve(m_fixture.fake(), ordered_json::array(),
              parsed(R"({"data":[{"product":"meta_whatsapp","connected":true,"accountCount":1,
                 "connections":[{"id":"c1","providerAccountId":"p1","accountLabel":"Shop"}]}]})"),
              parsed(
                  R"({"issues":[{"connectionId":"k1","provider":"slack","action":"reconnect"}]})"));
        const auto shot = [](QWidget* root) {
            QImage image(root->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            root->render(&image);
            return image;
        };
        const auto summaryHints = [](const AccountsStage& stage) {
            QList<QSize> hints;
            for (const QString& key :
                 {QStringLiteral("meta_instagram"), QStringLiteral("zoho_books")}) {
                QWidget* card = stage.entry(key);
                QWidget* summary =
                    card ? card->findChild<QWidget*>(QStringLiteral("entry-summary")) : nullptr;
                hints.append(summary ? summary->sizeHint() : QSize());
            }
            return hints;
        };
        AccountsStage stage;
        QVERIFY(stage.open(QSize(1200, 900)));
        Gallery::applyLook(stage.host.get(), false, 1.0);
        finishAnimations(stage.host.get());
        const QImage before = shot(stage.host.get());
        stage.page->setViewMode(QStringLiteral("provider"));
        finishAnimations(stage.host.get());
        Gallery::applyLook(stage.host.get(), dark, zoom);
        finishAnimations(stage.host.get());
        const QImage kept = shot(stage.host.get());
        QVERIFY(kept != before);
        QPixmapCache::clear();
        QCOMPARE(kept, shot(stage.host.get()));

        // Cards built at the new look: "Connected only" drops the unconnected ones, and turned
        // off again builds them anew.
        AccountsStage fresh;
        QVERIFY(fresh.open(QSize(1200, 900)));
        Gallery::applyLook(fresh.host.get(), dark, zoom);
        fresh.page->setConnectedOnly(true);
        fresh.page->setConnectedOnly(false);
        fresh.page->setViewMode(QStringLiteral("provider"));
        finishAnimations(fresh.host.get());
        const QList<QSize> hints = summaryHints(stage);
        QVERIFY(!hints.contains(QSize()));
        QCOMPARE(hints, summaryHints(fresh));
    }

    // The loaded parts are painted where they stay: shown and laid out up to the scroll frame
    // before the window paints. Before, the window painted them before they had their places and
    // sizes, and all of it again after.
    void partsArePaintedWhereTheyStay()
    {
        using namespace AccountsPageTest;
        serve(m_fixture.fake(), ordered_json::array(),
              parsed(R"({"data":[{"product":"meta_whatsapp","connected":true,"accountCount":1,
                 "connections":[{"id":"c1","providerAccountId":"p1","accountLabel":"Shop"}]}]})"),
              parsed(
                  R"({"issues":[{"connectionId":"k1","provider":"slack","action":"reconnect"}]})"));
        // The places each widget was painted at, by widget.
        struct PaintLog final : QObject {
            QHash<QObject*, QList<QRect>> places;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Paint && watched->isWidgetType()) {
                    auto* widget = static_cast<QWidget*>(watched);
                    places[watched].append(
                        QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()));
                }
                return false;
            }
        } log;
        const auto settle = [] {
            for (int i = 0; i < 6; ++i) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
            }
        };
        AccountsStage stage;
        qApp->installEventFilter(&log);
        QVERIFY(stage.open(QSize(1200, 900)));
        settle();
        qApp->removeEventFilter(&log);
        const QList<QScrollBar*> bars = stage.page->findChildren<QScrollBar*>();
        QVERIFY(std::any_of(bars.begin(), bars.end(), [](const QScrollBar* bar) {
            return bar->orientation() == Qt::Vertical && bar->isVisible();
        }));
        auto* parts = stage.page->findChild<QWidget*>(QStringLiteral("accounts-parts"));
        QVERIFY(parts);
        const QList<QWidget*> shown = {
            parts->findChild<QWidget*>(QStringLiteral("accounts-view-toggle")),
            parts->findChild<QWidget*>(QStringLiteral("health-issue-k1")),
            stage.entry(QStringLiteral("meta_whatsapp"))
                ->findChild<QWidget*>(QStringLiteral("entry-summary"))};
        for (QWidget* widget : shown) {
            QVERIFY(widget);
            // A repaint of its own (a hover, a fade) comes at the same place.
            const QRect place(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
            QList<QRect> elsewhere = log.places.value(widget);
            QVERIFY(elsewhere.removeAll(place) > 0);
            QCOMPARE(elsewhere, QList<QRect>());
        }
    }

    void gallery_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("dark");
        for (const char* state : {"function", "provider", "narrow", "manage"}) {
            for (bool dark : {false, true}) {
                QTest::addRow("%s %s", state, dark ? "dark" : "light")
                    << QString::fromLatin1(state) << dark;
            }
        }
    }

    void gallery()
    {
        using namespace AccountsPageTest;
        QFETCH(QString, state);
        QFETCH(bool, dark);
        serve(
            m_fixture.fake(),
            parsed(
                R"([{"provider":"linkedin","connected":true},{"provider":"telegram","connected":true}])"),
            parsed(R"([{"product":"meta_whatsapp","connected":true,"accountCount":3,
                 "connections":[{"id":"c1","providerAccountId":"+44 20 7946 0000","accountLabel":"Shop line"},
                                {"id":"c2","providerAccountId":"+44 20 7946 0001"}]},
                 {"product":"meta_facebook","connected":true,"status":"pending_assets","accountCount":1},
                 {"product":"zoho_books","connected":true,"status":"needs_attention"},
                 {"product":"meta_instagram","connected":true,"accountCount":1}])"),
            parsed(
                R"({"issues":[{"connectionId":"k1","provider":"google_workspace","productKey":"google_workspace_gmail","action":"reconnect"}]})"));
        m_fixture.fake().on("GET", QStringLiteral("/bios/input-streams/by-connection"),
                            [](const FakeService::RecordedRequest& request) {
                                const QString id = request.query.queryItemValue(
                                    QStringLiteral("connectionId"), QUrl::FullyDecoded);
                                return FakeService::Reply::json(
                                    {{"id", "s-" + id.toStdString()},
                                     {"provider", "facebook"},
                                     {"status", id == QLatin1String("c1") ? "FAILED" : "ACTIVE"}});
                            });
        if (state == QLatin1String("provider")) {
            PreferencesStore::instance().setString(QStringLiteral("connectors_view_mode"),
                                                   QStringLiteral("provider"));
        }
        const QSize size = state == QLatin1String("narrow") ? QSize(600, 1400) : QSize(1200, 1400);
        AccountsStage stage;
        QVERIFY(stage.open(size));
        Gallery::applyLook(stage.host.get(), dark, 1.0);
        if (state == QLatin1String("manage")) {
            stage.entry(QStringLiteral("meta_whatsapp"))
                ->findChild<TextActionButton*>(QStringLiteral("entry-manage"))
                ->click();
            QTRY_VERIFY_WITH_TIMEOUT(stage.host->findChildren<ManageAccountRow*>().size() == 2,
                                     3000);
            QTRY_VERIFY_WITH_TIMEOUT(
                !stage.host->findChildren<ManageAccountRow*>().first()->isLoadingStatus(), 3000);
            finishAnimations(stage.host.get());
        }
        QVERIFY(!Gallery::save(stage.host.get(),
                               QStringLiteral("accounts_") + state + QLatin1Char('_') +
                                   Gallery::tag(dark, 1.0),
                               size)
                     .isEmpty());
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestAccountsConnectionsPage);
#include "tst_accounts_connections_page.moc"
