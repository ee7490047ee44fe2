#include "support/finish_animations.h"
#include "support/gallery_support.h"
#include "support/overlay_window.h"
#include "support/scripted_web_authenticator.h"
#include "support/skeleton_reading.h"
#include "support/test_registry.h"
#include "support/toast_titles.h"

#include "services/tst_dio_client_support.h"

#include "pages/settings/connection_settings_page.h"
#include "pages/settings/connector_routes.h"
#include "pages/settings/connectors/twilio_setup_page.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_log.h"
#include "utils/async_errors.h"
#include "widgets/settings/place_picker.h"

#include <QAbstractButton>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::ordered_json;

namespace ConnectionSettingsTest {

const QString kByProduct = QStringLiteral("/bios/input-streams/by-product");
const QString kByConnection = QStringLiteral("/bios/input-streams/by-connection");
const QString kPlaces = QStringLiteral("/bios/input-streams/places");

ordered_json parsed(const char* text)
{
    return ordered_json::parse(text);
}

struct ConnectionStage {
    QPointer<RouterNavigator> navigator;
    QPointer<ConnectionSettingsPage> page;
    std::unique_ptr<OverlayHost> host;

    // The page on a navigator above a base page (`onTop` false: the page alone).
    bool open(ConnectionSettingsPage::Params params, bool onTop = true,
              QSize size = QSize(1100, 1200))
    {
        navigator = new RouterNavigator(QStringLiteral("shell"));
        host.reset(openOverlayWindow(navigator, size));
        if (!host) {
            return false;
        }
        page = new ConnectionSettingsPage(std::move(params));
        if (onTop) {
            navigator->push({new QWidget});
            ConnectorRoutes::open(navigator, page,
                                  QString::fromLatin1(ConnectorRoutes::kConnectionSettings));
        } else {
            navigator->push({page});
        }
        return QTest::qWaitFor(
            [this] { return page && page->view() != ConnectionSettingsPage::View::loading; }, 5000);
    }
};

ConnectionSettingsPage::Params firstTime(const QString& name, const QString& provider)
{
    ConnectionSettingsPage::Params params;
    params.displayName = name;
    params.provider = provider;
    params.isFirstTimeSetup = true;
    return params;
}

} // namespace ConnectionSettingsTest

class TestConnectionSettingsPage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        ToastLog::clear();
        m_fixture.fake().on("POST", QStringLiteral("/bios/input-streams/*"),
                            FakeService::Reply::json({{"outcome", "created"}}));
    }

    void cleanup() { m_fixture.tearDown(); }

    // Two places and no answer: "Start watching" sends nothing and the picker asks; the whole
    // business then sends an empty list of place ids.
    void placeQuestionInFirstTimeMode()
    {
        using namespace ConnectionSettingsTest;
        FakeService& fake = m_fixture.fake();
        fake.on("GET", kByProduct,
                FakeService::Reply::json(parsed(
                    R"({"id":"s1","provider":"razorpay","kind":"WEBHOOK","places":["p1"]})")));
        fake.on("GET", kPlaces,
                FakeService::Reply::json(parsed(R"({"places":[{"subjectId":"p1","name":"North"},
                    {"subjectId":"p2","name":"South"},{"subjectId":"","name":"Nameless"}]})")));
        fake.on("PATCH", QStringLiteral("/bios/input-streams/s1"),
                FakeService::Reply::json(parsed(R"({"id":"s1","provider":"razorpay"})")));
        ConnectionStage stage;
        QVERIFY(stage.open(firstTime(QStringLiteral("Razorpay"), QStringLiteral("razorpay"))));
        QCOMPARE(stage.page->places().size(), qsizetype(2));
        QVERIFY(stage.page->showsPlacePicker());
        QVERIFY(!stage.page->placeSelection());
        QVERIFY(stage.page->saveButton()->isEnabled());
        QCOMPARE(stage.page->saveButton()->text(), QStringLiteral("Start watching"));
        stage.page->saveButton()->click();
        auto* picker = stage.page->findChild<PlacePicker*>();
        QVERIFY(picker);
        QVERIFY(picker->showsMissingNote());
        bool noted = false;
        for (auto* label : picker->findChildren<StyledTextLabel*>()) {
            noted = noted ||
                    label->text() == QStringLiteral("Choose a place, or the whole business, before "
                                                    "you finish.");
        }
        QVERIFY(noted);
        // Sent nothing: the save below is the first and only one (checked once it has landed).
        QCOMPARE(fake.count("PATCH", QStringLiteral("/bios/input-streams/s1")), 0);
        stage.page->setPlaceSelection({});
        QVERIFY(!stage.page->findChild<PlacePicker*>()->showsMissingNote());
        stage.page->saveButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("PATCH", QStringLiteral("/bios/input-streams/s1")), 1,
                                  3000);
        const ordered_json body =
            fake.requestsTo("PATCH", QStringLiteral("/bios/input-streams/s1")).first().json();
        QVERIFY(body.contains("placeSubjectIds"));
        QCOMPARE(QString::fromStdString(body.at("placeSubjectIds").dump()), QStringLiteral("[]"));
        QTRY_VERIFY_WITH_TIMEOUT(
            shownToastTitles().contains(QStringLiteral("I'll watch Razorpay on your dashboard.")),
            3000);
        QCOMPARE(fake.count("PATCH", QStringLiteral("/bios/input-streams/s1")), 1);
    }

    // One place: no question, and no place ids go out.
    void onePlaceAsksNothing()
    {
        using namespace ConnectionSettingsTest;
        FakeService& fake = m_fixture.fake();
        fake.on("GET", kByProduct,
                FakeService::Reply::json(parsed(R"({"id":"s1","provider":"razorpay"})")));
        fake.on(
            "GET", kPlaces,
            FakeService::Reply::json(parsed(R"({"places":[{"subjectId":"p1","name":"North"}]})")));
        fake.on("PATCH", QStringLiteral("/bios/input-streams/s1"),
                FakeService::Reply::json(parsed(R"({"id":"s1","provider":"razorpay"})")));
        ConnectionStage stage;
        QVERIFY(stage.open(firstTime(QStringLiteral("Razorpay"), QStringLiteral("razorpay"))));
        QVERIFY(!stage.page->showsPlacePicker());
        stage.page->saveButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("PATCH", QStringLiteral("/bios/input-streams/s1")), 1,
                                  3000);
        QVERIFY(!fake.requestsTo("PATCH", QStringLiteral("/bios/input-streams/s1"))
                     .first()
                     .json()
                     .contains("placeSubjectIds"));
    }

    // A save closes the settings page and the tracked wizard beneath it in one go; a save on a
    // page that is the only route keeps it open.
    void saveClosesEveryWizardRoute()
    {
        using namespace ConnectionSettingsTest;
        FakeService& fake = m_fixture.fake();
        fake.on("GET", kByProduct,
                FakeService::Reply::json(
                    parsed(R"({"id":"s1","provider":"twilio","kind":"WEBHOOK"})")));
        fake.on("PATCH", QStringLiteral("/bios/input-streams/s1"),
                FakeService::Reply::json(parsed(R"({"id":"s1","provider":"twilio"})")));
        ConnectionStage stage;
        stage.navigator = new RouterNavigator(QStringLiteral("shell"));
        stage.host.reset(openOverlayWindow(stage.navigator, QSize(1100, 1000)));
        QVERIFY(stage.host);
        auto* base = new QWidget;
        stage.navigator->push({base});
        ConnectorRoutes::open(stage.navigator, new TwilioSetupPage,
                              QStringLiteral("wizard:twilio-setup"));
        stage.page = new ConnectionSettingsPage(
            firstTime(QStringLiteral("Twilio"), QStringLiteral("twilio")));
        ConnectorRoutes::open(stage.navigator, stage.page,
                              QString::fromLatin1(ConnectorRoutes::kConnectionSettings));
        QCOMPARE(stage.navigator->depth(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(stage.page->saveButton(), 3000);
        stage.page->saveButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(stage.navigator->depth(), 1, 3000);
        QCOMPARE(stage.navigator->topWidget(), base);

        ConnectionStage alone;
        QVERIFY(alone.open(firstTime(QStringLiteral("Twilio"), QStringLiteral("twilio")), false));
        alone.page->saveButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            shownToastTitles().count(QStringLiteral("Watching Twilio.")) == 1 ||
                shownToastTitles().contains(QStringLiteral("I'll watch Twilio on your dashboard.")),
            3000);
        QTRY_VERIFY_WITH_TIMEOUT(!alone.page->isSaving(), 3000);
        QCOMPARE(alone.navigator->topWidget(), alone.page.data());
    }

    // Outside first-time mode the button follows the set-equal dirty check.
    void dirtyCheckIsSetEqual()
    {
        using namespace ConnectionSettingsTest;
        FakeService& fake = m_fixture.fake();
        fake.on("GET", kByConnection,
                FakeService::Reply::json(parsed(R"({"id":"s1","provider":"hubspot","kind":"POLL",
                    "watchedSurfaces":["contacts","deals"]})")));
        ConnectionSettingsPage::Params params;
        params.displayName = QStringLiteral("HubSpot");
        params.connectionId = QStringLiteral("c 1");
        ConnectionStage stage;
        QVERIFY(stage.open(params));
        // Read by connection id, encoded as a query value.
        QCOMPARE(fake.requestsTo("GET", kByConnection)
                     .first()
                     .query.queryItemValue(QStringLiteral("connectionId"), QUrl::FullyDecoded),
                 QStringLiteral("c 1"));
        QCOMPARE(fake.count("GET", kByProduct), 0);
        QVERIFY(!stage.page->canSave());
        QVERIFY(!stage.page->saveButton()->isEnabled());
        stage.page->toggleSurface(QStringLiteral("contacts"));
        QVERIFY(stage.page->saveButton()->isEnabled());
        stage.page->toggleSurface(QStringLiteral("contacts"));
        // Now ["deals","contacts"]: another order, the same set.
        QCOMPARE(stage.page->settings()->watchedSurfaces(),
                 (QStringList{QStringLiteral("deals"), QStringLiteral("contacts")}));
        QVERIFY(!stage.page->isDirty());
        QVERIFY(!stage.page->saveButton()->isEnabled());
        stage.page->setCadence(240);
        QVERIFY(stage.page->saveButton()->isEnabled());
        stage.page->setCadence(60);
        QVERIFY(!stage.page->canSave());
    }

    void listEquality_data()
    {
        QTest::addColumn<QStringList>("a");
        QTest::addColumn<QStringList>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("order does not count")
            << QStringList{"x", "y"} << QStringList{"y", "x"} << true;
        QTest::newRow("length counts") << QStringList{"x", "x"} << QStringList{"x"} << false;
        QTest::newRow("other element") << QStringList{"x", "y"} << QStringList{"x", "z"} << false;
        QTest::newRow("both empty") << QStringList{} << QStringList{} << true;
    }

    void listEquality()
    {
        QFETCH(QStringList, a);
        QFETCH(QStringList, b);
        QFETCH(bool, equal);
        QCOMPARE(ConnectionSettingsPage::listEq(a, b), equal);
    }

    void humanizeAgo_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("29 s") << qint64(29) << "just now";
        QTest::newRow("30 s") << qint64(30) << "30 seconds ago";
        QTest::newRow("60 s") << qint64(60) << "1 minute ago";
        QTest::newRow("59 min") << qint64(59 * 60) << "59 minutes ago";
        QTest::newRow("60 min") << qint64(3600) << "1 hour ago";
        QTest::newRow("24 h") << qint64(86400) << "1 day ago";
        QTest::newRow("48 h") << qint64(2 * 86400) << "2 days ago";
    }

    void humanizeAgo()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(ConnectionSettingsPage::humanizeAgo(seconds), text);
    }

    // No stream (404): the empty card and no save button; a failed load: the error card.
    void emptyAndErrorStates_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("view");
        QTest::newRow("404 is no stream") << 404 << int(ConnectionSettingsPage::View::empty);
        QTest::newRow("500 is a load error") << 500 << int(ConnectionSettingsPage::View::error);
    }

    void emptyAndErrorStates()
    {
        using namespace ConnectionSettingsTest;
        QFETCH(int, status);
        QFETCH(int, view);
        m_fixture.fake().on("GET", kByProduct,
                            FakeService::Reply::json({{"message", "nope"}}, status));
        ConnectionStage stage;
        QVERIFY(stage.open(firstTime(QStringLiteral("Slack"), QStringLiteral("slack"))));
        QCOMPARE(int(stage.page->view()), view);
        QVERIFY(!stage.page->saveButton());
    }

    // While the stream loads the page shows a header of two bars (220 x 22, 360 x 14) and two
    // blank cards across the width (120 and 160 high), painted.
    void loadingShowsHeaderBarsAndTwoBlankCards()
    {
        using namespace ConnectionSettingsTest;
        m_fixture.fake().on("GET", kByProduct,
                            FakeService::Reply::json({{"message", "nope"}}, 404)
                                .withDelay(std::chrono::seconds(5)));
        ConnectionStage stage;
        stage.navigator = new RouterNavigator(QStringLiteral("shell"));
        stage.host.reset(openOverlayWindow(stage.navigator, QSize(1100, 1200)));
        QVERIFY(stage.host);
        stage.page =
            new ConnectionSettingsPage(firstTime(QStringLiteral("Slack"), QStringLiteral("slack")));
        stage.navigator->push({stage.page});
        QCOMPARE(stage.page->view(), ConnectionSettingsPage::View::loading);
        QWidget* skeleton = nullptr;
        QTRY_VERIFY((skeleton = stage.page->findChild<QWidget*>(
                         QStringLiteral("connection-settings-skeleton"))) &&
                    skeleton->isVisible() && skeleton->width() > 400);
        const QList<SkeletonReading::Placed> shapes = SkeletonReading::shapes(skeleton);
        const int w = skeleton->width();
        const QList<QSize> expected{{220, 22}, {360, 14}, {w, 120}, {w, 160}};
        QCOMPARE(SkeletonReading::sizes(shapes), expected);
        for (const SkeletonReading::Placed& shape : shapes) {
            QCOMPARE(shape.rect.left(), 0.0);
        }
        QCOMPARE(SkeletonReading::firstUnpainted(stage.page->grab().toImage(),
                                                 SkeletonReading::shapes(stage.page)),
                 -1);
    }

    // A cadence adjustment shows its message under "Saved" for 6 s.
    void cadenceAdjustmentToast()
    {
        using namespace ConnectionSettingsTest;
        FakeService& fake = m_fixture.fake();
        fake.on(
            "GET", kByConnection,
            FakeService::Reply::json(parsed(R"({"id":"s1","provider":"hubspot","kind":"POLL"})")));
        fake.on("PATCH", QStringLiteral("/bios/input-streams/s1"),
                FakeService::Reply::json(parsed(R"({"id":"s1","provider":"hubspot","kind":"POLL",
                    "cadenceMinutes":30,"cadenceAdjustment":{"message":"I check every 30 minutes at most."}})")));
        ConnectionSettingsPage::Params params;
        params.displayName = QStringLiteral("HubSpot");
        params.connectionId = QStringLiteral("c1");
        ConnectionStage stage;
        QVERIFY(stage.open(params));
        stage.page->setCadence(15);
        stage.page->saveButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ToastLog::entries().isEmpty(), 3000);
        const ToastRecord toast = ToastLog::entries().last();
        QCOMPARE(toast.title, QStringLiteral("Saved"));
        QCOMPARE(toast.message, QStringLiteral("I check every 30 minutes at most."));
        QCOMPARE(toast.duration, std::chrono::milliseconds(6000));
    }

    // A failed stream offers Reconnect; a sign-in the user closed shows nothing.
    void cancelledReconnectIsSilent()
    {
        using namespace ConnectionSettingsTest;
        m_fixture.fake().on(
            "GET", kByConnection,
            FakeService::Reply::json(
                parsed(R"({"id":"s1","provider":"hubspot","kind":"POLL","status":"FAILED"})")));
        m_fixture.fake().on("POST", QStringLiteral("/oauth/initiate-connection"),
                            FakeService::Reply::json(
                                {{"connectionToken", "t"}, {"redirectUrl", "/oauth/consent"}}));
        auto authenticator = std::make_unique<ScriptedWebAuthenticator>();
        authenticator->failWith(WebAuthenticationError::Reason::cancelled);
        WebAuthenticator::setInstance(std::move(authenticator));
        ConnectionSettingsPage::Params params;
        params.displayName = QStringLiteral("HubSpot");
        params.connectionId = QStringLiteral("c1");
        ConnectionStage stage;
        QVERIFY(stage.open(params));
        auto* reconnect = stage.page->findChild<QAbstractButton*>(
            QStringLiteral("connection-settings-reconnect"));
        QVERIFY(reconnect);
        reconnect->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            m_fixture.fake().count("POST", QStringLiteral("/oauth/initiate-connection")) == 1 &&
                !stage.page->isReconnecting(),
            3000);
        // A toast would come in the same step that ends the reconnect.
        QVERIFY(shownToastTitles().isEmpty());
        WebAuthenticator::setInstance(nullptr);
    }

    void gallery_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("dark");
        for (const char* state : {"first_time", "failed_webhook", "messaging"}) {
            for (bool dark : {false, true}) {
                QTest::addRow("%s %s", state, dark ? "dark" : "light")
                    << QString::fromLatin1(state) << dark;
            }
        }
    }

    void gallery()
    {
        using namespace ConnectionSettingsTest;
        QFETCH(QString, state);
        QFETCH(bool, dark);
        FakeService& fake = m_fixture.fake();
        ConnectionSettingsPage::Params params;
        if (state == QLatin1String("first_time")) {
            params = firstTime(QStringLiteral("Razorpay"), QStringLiteral("razorpay"));
            fake.on(
                "GET", kByProduct,
                FakeService::Reply::json(parsed(
                    R"({"id":"s1","provider":"razorpay","source":"payments","kind":"WEBHOOK","webhookMode":"REALTIME","watchedSurfaces":["payments"]})")));
            fake.on(
                "GET", kPlaces,
                FakeService::Reply::json(parsed(
                    R"({"places":[{"subjectId":"p1","name":"Koramangala","hint":"Bakery"},{"subjectId":"p2","name":"Indiranagar"}]})")));
        } else if (state == QLatin1String("failed_webhook")) {
            params.displayName = QStringLiteral("Zoho Books");
            params.connectionId = QStringLiteral("c1");
            params.product = QStringLiteral("zoho_books");
            fake.on(
                "GET", kByConnection,
                FakeService::Reply::json(parsed(
                    R"({"id":"s1","provider":"zoho","source":"books","kind":"WEBHOOK","status":"FAILED","aggregationWindowMinutes":30})")));
        } else {
            params.displayName = QStringLiteral("Slack");
            params.connectionId = QStringLiteral("c2");
            fake.on(
                "GET", kByConnection,
                FakeService::Reply::json(parsed(
                    R"({"id":"s2","provider":"slack","kind":"WEBHOOK","messagingBehavior":true,"boundDecisions":[{"id":"d1","summary":"Flag refund requests to me","scope":"support channel"}]})")));
        }
        ConnectionStage stage;
        QVERIFY(stage.open(params, true, QSize(1100, 1300)));
        Gallery::applyLook(stage.host.get(), dark, 1.0);
        finishAnimations(stage.host.get());
        QVERIFY(!Gallery::save(stage.host.get(),
                               QStringLiteral("connection_settings_") + state + QLatin1Char('_') +
                                   Gallery::tag(dark, 1.0),
                               QSize(1100, 1300))
                     .isEmpty());
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestConnectionSettingsPage);
#include "tst_connection_settings_page.moc"
