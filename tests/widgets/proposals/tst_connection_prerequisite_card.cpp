#include "support/await_task.h"
#include "support/test_registry.h"

#include "prerequisite_test_support.h"
#include "proposal_test_support.h"

#include "services/chat_service.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/hitl/hitl_pill_button.h"
#include "widgets/chat/hitl_interrupt_card.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/chat/payload_kind_registry.h"
#include "widgets/proposals/connection_prerequisite_card.h"
#include "widgets/proposals/prerequisite_connect_tile.h"

#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace ChatTestSupport;
using namespace PrerequisiteTest;
using namespace Qt::Literals::StringLiterals;

class TestConnectionPrerequisiteCard final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void bodyAndEditedPayload_data();
    void bodyAndEditedPayload();
    void providerLabels_data();
    void providerLabels();
    void confirmWithoutMountedCard();
    void connectFallbacks_data();
    void connectFallbacks();
    void inPlaceConnection_data();
    void inPlaceConnection();
    void secondTapWhileConnectingStartsNothing();
    void redrawKeepsTheConnectedTile();
    void saveForLaterSendsTheEditedPayload();

private:
    // Renders the body of `payload` into a shown window.
    QWidget* mount(const Json& payload, const QString& interruptId = u"int-1"_s);

    Env m_env;
    PrerequisiteBodyWindow m_body;
};

void TestConnectionPrerequisiteCard::init()
{
    QVERIFY(m_env.setUp());
    m_body.controller = HitlPayloadController();
}

void TestConnectionPrerequisiteCard::cleanup()
{
    m_body.reset();
    m_env.tearDown();
}

QWidget* TestConnectionPrerequisiteCard::mount(const Json& payload, const QString& interruptId)
{
    return m_body.mount(&renderConnectionPrerequisiteBody, payload, {520, 420}, interruptId);
}

void TestConnectionPrerequisiteCard::bodyAndEditedPayload_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("event");

    QTest::newRow("ads account without in-place connection or address")
        << R"({"provider": "meta_ads", "reason": "To track your ad spend."})"
        << "Meta Ads"
        << "Connect Meta Ads"
        << "\"Save for later\" keeps this plan. It starts working once Meta Ads is connected."
        << "To track your ad spend."
        << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"provider":"meta_ads"}})";
    QTest::newRow("only the provider is sent when there is no address")
        << R"({"provider": "reddit"})"
        << "Reddit"
        << "Connect Reddit"
        << "\"Save for later\" keeps this plan. It starts working once Reddit is connected."
        << "<none>"
        << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"provider":"reddit"}})";
    QTest::newRow("absent provider reads this vendor and is sent empty")
        << R"({"reason": "   "})"
        << "this vendor"
        << "Connect this vendor"
        << "\"Save for later\" keeps this plan. It starts working once this vendor is connected."
        << "<none>"
        << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"provider":""}})";
    QTest::newRow("blanks around values are trimmed before use and sending")
        << R"({"provider": "  linkedin ", "oauthInitiateUrl": "  /connect/linkedin  ", "reason": "  Posts go out from your page.  "})"
        << "LinkedIn"
        << "Connect LinkedIn"
        << "\"Save for later\" keeps this plan. It starts working once LinkedIn is connected."
        << "Posts go out from your page."
        << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"provider":"linkedin","oauthInitiateUrl":"/connect/linkedin"}})";
    QTest::newRow("an address of blanks only is not sent")
        << R"({"provider": "rtsp_camera", "oauthInitiateUrl": "   "})"
        << "RTSP camera"
        << "Connect RTSP camera"
        << "\"Save for later\" keeps this plan. It starts working once RTSP camera is connected."
        << "<none>"
        << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"provider":"rtsp_camera"}})";
    QTest::newRow("other payload keys are not sent back")
        << R"({"provider": "email", "oauthInitiateUrl": "https:)"
           "//mail.example.com/connect\", \"accountHint\": \"ops@\"}"
        << "Email"
        << "Connect Email"
        << "\"Save for later\" keeps this plan. It starts working once Email is connected."
        << "<none>"
        << R"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"provider":"email","oauthInitiateUrl":"https:)"
           "//mail.example.com/connect\"}}";
}

void TestConnectionPrerequisiteCard::bodyAndEditedPayload()
{
    QFETCH(QString, payload);
    QFETCH(QString, chip);
    QFETCH(QString, tile);
    QFETCH(QString, note);
    QFETCH(QString, reason);
    QFETCH(QString, event);
    QWidget* body = mount(Json::parse(payload.toStdString()));
    auto* card = qobject_cast<ConnectionPrerequisiteCard*>(body);
    QVERIFY(card);
    QCOMPARE(card->label(), chip);
    QCOMPARE(prerequisiteLabelText(body, u"prerequisiteHeaderText"_s),
             u"I'd need to connect this first"_s);
    QCOMPARE(card->tile()->text(), tile);
    QVERIFY(card->tile()->hasArrow());
    QVERIFY(card->tile()->isTappable());
    QCOMPARE(prerequisiteLabelText(body, u"prerequisiteNote"_s), note);
    QCOMPARE(prerequisiteLabelText(body, u"prerequisiteReason"_s), reason);
    QCOMPARE(eventText(composeConnectionPrerequisiteConfirmEvent(nullptr, *m_body.message,
                                                                 m_body.controller)),
             event);
    QCOMPARE(eventText(composePrerequisiteCancelEvent(nullptr, *m_body.message, m_body.controller)),
             uR"({"kind":"cancel-prerequisite-v1","proposalId":"int-1"})"_s);
}

void TestConnectionPrerequisiteCard::providerLabels_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("label");
    QTest::newRow("table is matched without case") << "YouTube"
                                                   << "YouTube";
    QTest::newRow("account word") << "connection"
                                  << "this account";
    QTest::newRow("csv upload") << "manual_csv"
                                << "CSV upload";
    QTest::newRow("webhook") << "WEBHOOK_GENERIC"
                             << "Webhook";
    QTest::newRow("unknown is split at underscores") << "google_ads"
                                                     << "Google Ads";
    QTest::newRow("unknown keeps its capitals") << "GOOGLE_ADS"
                                                << "GOOGLE ADS";
    QTest::newRow("unknown single word") << "mastodon"
                                         << "Mastodon";
    QTest::newRow("empty") << ""
                           << "this vendor";
}

void TestConnectionPrerequisiteCard::providerLabels()
{
    QFETCH(QString, provider);
    QFETCH(QString, label);
    QCOMPARE(providerLabel(provider), label);
}

// Approving after the card went away, or before any render, sends no edited payload; without
// an interrupt id the message id is the proposal id.
void TestConnectionPrerequisiteCard::confirmWithoutMountedCard()
{
    const Message message =
        ProposalTest::interruptMessage(Json{{"provider", "linkedin"}}, QString());
    QCOMPARE(
        eventText(composeConnectionPrerequisiteConfirmEvent(nullptr, message, m_body.controller)),
        uR"({"kind":"confirm-prerequisite-v1","proposalId":"msg-1"})"_s);
    QWidget* body = mount(Json{{"provider", "linkedin"}}, QString());
    delete body;
    QCOMPARE(eventText(composeConnectionPrerequisiteConfirmEvent(nullptr, *m_body.message,
                                                                 m_body.controller)),
             uR"({"kind":"confirm-prerequisite-v1","proposalId":"msg-1"})"_s);
}

void TestConnectionPrerequisiteCard::connectFallbacks_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("browserTakes");
    QTest::addColumn<QStringList>("pushed");
    QTest::addColumn<QStringList>("launched");

    const QStringList accounts{u"/settings/accounts"_s};
    QTest::newRow("no address opens the accounts settings")
        << QString() << true << accounts << QStringList();
    QTest::newRow("a route with blanks is trimmed and pushed")
        << "  /settings/accounts/meta  " << true << QStringList{u"/settings/accounts/meta"_s}
        << QStringList();
    QTest::newRow("a web address opens the browser")
        << "https://business.example.com/oauth?x=1" << true << QStringList()
        << QStringList{u"https://business.example.com/oauth?x=1"_s};
    QTest::newRow("browser refuses: the accounts settings follow")
        << "https://business.example.com/oauth" << false << accounts
        << QStringList{u"https://business.example.com/oauth"_s};
    QTest::newRow("an address that only starts like http is never opened")
        << "httpx://business.example.com" << true << accounts << QStringList();
    QTest::newRow("an http address without a host is never opened")
        << "http:///etc/passwd" << true << accounts << QStringList();
    QTest::newRow("another scheme is never opened")
        << "javascript:alert(1)" << true << accounts << QStringList();
}

// meta_ads has no in-place connection: the tile opens what the payload says, and the accounts
// settings when nothing else opened. Only http(s) addresses reach the browser.
void TestConnectionPrerequisiteCard::connectFallbacks()
{
    QFETCH(QString, address);
    QFETCH(bool, browserTakes);
    QFETCH(QStringList, pushed);
    QFETCH(QStringList, launched);
    LinkRecorder links;
    links.browserTakes = browserTakes;
    Json payload{{"provider", "meta_ads"}};
    if (!address.isEmpty()) {
        payload["oauthInitiateUrl"] = address.toStdString();
    }
    auto* card = qobject_cast<ConnectionPrerequisiteCard*>(mount(payload));
    QVERIFY(card);
    QTRY_VERIFY(card->tile()->width() > 0);
    ProposalTest::tap(card->tile());
    QCOMPARE(links.pushed, pushed);
    QCOMPARE(links.launched, launched);
    // Nothing connects in place, so the tile stays as it was.
    QCOMPARE(card->tile()->text(), u"Connect Meta Ads"_s);
    QCOMPARE(m_env.fake().count("POST", u"/oauth/initiate-connection"_s), 0);
}

void TestConnectionPrerequisiteCard::inPlaceConnection_data()
{
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("tile");
    QTest::addColumn<bool>("idle");
    QTest::addColumn<bool>("failure");
    QTest::addColumn<QString>("note");
    const QString waiting =
        u"\"Save for later\" keeps this plan. It starts working once LinkedIn is connected."_s;
    QTest::newRow("success: connected, final")
        << int(ConnectOutcome::success) << "LinkedIn connected" << false << false
        << "You're connected. \"Save for later\" locks this plan in.";
    QTest::newRow("failure: idle again with the message")
        << int(ConnectOutcome::failed) << "Connect LinkedIn" << true << true << waiting;
    QTest::newRow("cancelled: idle again without a message")
        << int(ConnectOutcome::cancelled) << "Connect LinkedIn" << true << false << waiting;
}

void TestConnectionPrerequisiteCard::inPlaceConnection()
{
    QFETCH(int, outcome);
    QFETCH(QString, tile);
    QFETCH(bool, idle);
    QFETCH(bool, failure);
    QFETCH(QString, note);
    LinkRecorder links;
    InPlaceConnectScript script(m_env.fake(), ConnectOutcome(outcome));
    auto* card = qobject_cast<ConnectionPrerequisiteCard*>(
        mount(Json{{"provider", "linkedin"}, {"oauthInitiateUrl", "https://example.com/x"}}));
    QVERIFY(card);
    QTRY_VERIFY(card->tile()->width() > 0);
    ProposalTest::tap(card->tile());
    QCOMPARE(card->tile()->phase(), PrerequisiteConnectTile::Phase::connecting);
    QCOMPARE(card->tile()->text(), u"Connecting LinkedIn\u2026"_s);
    QVERIFY(!card->tile()->isTappable());
    QTRY_VERIFY(!card->state()->isConnecting());
    QCOMPARE(card->tile()->text(), tile);
    QCOMPARE(card->tile()->isTappable(), idle);
    QCOMPARE(card->tile()->hasArrow(), idle);
    QCOMPARE(card->findChild<QWidget*>(u"prerequisiteFailure"_s) != nullptr, failure);
    QCOMPARE(prerequisiteLabelText(card, u"prerequisiteNote"_s), note);
    // A target of its own: neither the address nor the settings were opened.
    QVERIFY(links.pushed.isEmpty());
    QVERIFY(links.launched.isEmpty());
    // The flags are never sent.
    QCOMPARE(
        eventText(
            composeConnectionPrerequisiteConfirmEvent(nullptr, *m_body.message, m_body.controller)),
        uR"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":{"provider":"linkedin","oauthInitiateUrl":"https:)"
        u"//example.com/x\"}}"_s);
}

void TestConnectionPrerequisiteCard::secondTapWhileConnectingStartsNothing()
{
    InPlaceConnectScript script(m_env.fake(), ConnectOutcome::success,
                                std::chrono::milliseconds(300));
    auto* card = qobject_cast<ConnectionPrerequisiteCard*>(mount(Json{{"provider", "reddit"}}));
    QTRY_VERIFY(card->tile()->width() > 0);
    ProposalTest::tap(card->tile());
    card->openConnectFlow();
    ProposalTest::tap(card->tile());
    QTRY_VERIFY(card->state()->isConnected());
    QCOMPARE(m_env.fake().count("POST", u"/oauth/initiate-connection"_s), 1);
    // Connected is final: a further tap starts nothing.
    card->openConnectFlow();
    ProposalTest::tap(card->tile());
    QTest::qWait(50);
    QCOMPARE(m_env.fake().count("POST", u"/oauth/initiate-connection"_s), 1);
}

// The interrupt card draws its body again (a note opened, the chat engine changed): the new
// card shows the same state, and a connection that ends meanwhile reaches it.
void TestConnectionPrerequisiteCard::redrawKeepsTheConnectedTile()
{
    InPlaceConnectScript script(m_env.fake(), ConnectOutcome::success,
                                std::chrono::milliseconds(200));
    const Json payload{{"provider", "youtube"}};
    auto* first = qobject_cast<ConnectionPrerequisiteCard*>(mount(payload));
    QTRY_VERIFY(first->tile()->width() > 0);
    ProposalTest::tap(first->tile());
    delete first;
    QWidget* again =
        renderConnectionPrerequisiteBody(m_body.window.get(), *m_body.message, m_body.controller);
    m_body.window->layout()->addWidget(again);
    auto* second = qobject_cast<ConnectionPrerequisiteCard*>(again);
    QVERIFY(second);
    QCOMPARE(second->tile()->text(), u"Connecting YouTube\u2026"_s);
    QTRY_COMPARE(second->tile()->text(), u"YouTube connected"_s);
    QCOMPARE(second->tile()->phase(), PrerequisiteConnectTile::Phase::connected);
}

// Through the real interrupt card: "Save for later" approves with this kind's event.
void TestConnectionPrerequisiteCard::saveForLaterSendsTheEditedPayload()
{
    registerDefaultPayloadKinds();
    m_env.fake().on("GET", u"/conversation/c-1/run-status"_s,
                    FakeService::Reply::json(Json{{"data", {{"active", false}}}}));
    m_env.fake().on("POST", u"/conversation/respond"_s, streamOf({}));
    const Json json{
        {"id", "m-1"},
        {"conversationId", "c-1"},
        {"content", "Connect first"},
        {"direction", "INBOUND"},
        {"messageType", "interrupt"},
        {"interruptId", "int-9"},
        {"metadata",
         {{"type", "interrupt"},
          {"interruptId", "int-9"},
          {"interruptStatus", "PENDING"},
          {"payloadKind", "connection-prerequisite-v1"},
          {"payload", {{"provider", "instagram"}, {"oauthInitiateUrl", " /connect/ig "}}}}},
        {"createdAt", "2024-01-01T00:00:00Z"}};
    m_env.openConversation(Json::array({json}));
    m_body.window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(m_body.window.get());
    auto* card = new HITLInterruptCard(Message::fromJson(json),
                                       ChatPayloadKind::connectionPrerequisiteV1, m_env.chat.get());
    column->addWidget(card);
    m_body.window->show();
    QVERIFY(card->findChild<ConnectionPrerequisiteCard*>());
    QVERIFY(TestAwait::awaitTask(card->handleApprove()));
    QCOMPARE(
        QString::fromStdString(m_env.turnBody(0).at("resumeEvent").dump()),
        uR"({"kind":"confirm-prerequisite-v1","proposalId":"int-9","editedPayload":{"provider":"instagram","oauthInitiateUrl":"/connect/ig"}})"_s);
}

KELD_TEST(TestConnectionPrerequisiteCard);
#include "tst_connection_prerequisite_card.moc"
