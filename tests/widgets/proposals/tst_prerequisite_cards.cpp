#include "support/await_task.h"
#include "support/test_registry.h"

#include "prerequisite_test_support.h"
#include "proposal_test_support.h"

#include "state/chat/chat_controller.h"
#include "widgets/chat/hitl_interrupt_card.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/chat/payload_kind_registry.h"
#include "widgets/proposals/prerequisite_card.h"
#include "widgets/proposals/prerequisite_connect_tile.h"

#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace ChatTestSupport;
using namespace PrerequisiteTest;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kConnectedNote = u"You're connected. \"Save for later\" locks this plan in."_s;

QString waitingFor(const QString& label)
{
    return u"\"Save for later\" keeps this plan. It starts working once "_s + label +
           u" is connected."_s;
}

const QString kWaitingLinkedIn = waitingFor(u"LinkedIn"_s);

} // namespace

// What the three prerequisite kinds do alike, a row per case and kind: what the card shows
// and sends, approving without a card, the connect tile's fallbacks and in-place connection,
// and "Save for later" through the real interrupt card.
class TestPrerequisiteCards final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void bodyAndEditedPayload_data();
    void bodyAndEditedPayload();
    void confirmWithoutShownCard_data();
    void confirmWithoutShownCard();
    void connectWithoutInPlaceConnection_data();
    void connectWithoutInPlaceConnection();
    void inPlaceConnection_data();
    void inPlaceConnection();
    void saveForLaterSendsTheEditedPayload_data();
    void saveForLaterSendsTheEditedPayload();

private:
    Env m_env;
    PrerequisiteBodyWindow m_body;
};

void TestPrerequisiteCards::init()
{
    QVERIFY(m_env.setUp());
    m_body.controller = HitlPayloadController();
}

void TestPrerequisiteCards::cleanup()
{
    m_body.reset();
    m_env.tearDown();
}

void TestPrerequisiteCards::bodyAndEditedPayload_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("shows");
    QTest::addColumn<QString>("edited");

    const QString connect = u"I'd need to connect this first"_s;
    QTest::newRow("connection: ads account without in-place connection or address")
        << "connection"
        << R"({"provider": "meta_ads", "reason": "To track your ad spend."})"
        << "Meta Ads" << connect
        << u"tile: Connect Meta Ads\nnote: "_s + waitingFor(u"Meta Ads"_s) +
               u"\nwhy: To track your ad spend."_s
        << R"({"provider":"meta_ads"})";
    QTest::newRow("connection: only the provider is sent when there is no address")
        << "connection"
        << R"({"provider": "reddit"})"
        << "Reddit" << connect << u"tile: Connect Reddit\nnote: "_s + waitingFor(u"Reddit"_s)
        << R"({"provider":"reddit"})";
    QTest::newRow("connection: absent provider reads this vendor and is sent empty")
        << "connection"
        << R"({"reason": "   "})"
        << "this vendor" << connect
        << u"tile: Connect this vendor\nnote: "_s + waitingFor(u"this vendor"_s)
        << R"({"provider":""})";
    QTest::newRow("connection: blanks around values are trimmed before use and sending")
        << "connection"
        << R"({"provider": "  linkedin ", "oauthInitiateUrl": "  /connect/linkedin  ", "reason": "  Posts go out from your page.  "})"
        << "LinkedIn" << connect
        << u"tile: Connect LinkedIn\nnote: "_s + kWaitingLinkedIn +
               u"\nwhy: Posts go out from your page."_s
        << R"({"provider":"linkedin","oauthInitiateUrl":"/connect/linkedin"})";
    QTest::newRow("connection: an address of blanks only is not sent")
        << "connection"
        << R"({"provider": "rtsp_camera", "oauthInitiateUrl": "   "})"
        << "RTSP camera" << connect
        << u"tile: Connect RTSP camera\nnote: "_s + waitingFor(u"RTSP camera"_s)
        << R"({"provider":"rtsp_camera"})";
    QTest::newRow("connection: other payload keys are not sent back")
        << "connection"
        << "{\"provider\": \"email\", \"oauthInitiateUrl\": \"https://mail.example.com/connect\", "
           "\"accountHint\": \"ops@\"}"
        << "Email" << connect << u"tile: Connect Email\nnote: "_s + waitingFor(u"Email"_s)
        << "{\"provider\":\"email\",\"oauthInitiateUrl\":\"https://mail.example.com/connect\"}";

    const QString feed = u"I need a source to feed this"_s;
    QTest::newRow("source adapter: ranked by confidence, missing last, best preselected and marked")
        << "source adapter"
        << R"({"adapterKind": "erp_query", "sourceIntent": " Track stock levels. ",
               "candidates": [{"id": "a", "label": "Warehouse A", "confidence": 0.4},
                              {"id": "b", "label": "Warehouse B"},
                              {"id": "c", "label": "Warehouse C", "confidence": 0.9}]})"
        << "ERP query" << feed
        << "intent: Track stock levels.\nlist: Warehouse C*+, Warehouse A, Warehouse B"
        << R"({"adapterKind":"erp_query","sourceIntent":"Track stock levels.","selectedCandidateId":"c"})";
    QTest::newRow("source adapter: no confidences: payload order, first selected, no best match")
        << "source adapter"
        << R"({"adapterKind": "subject_metadata",
               "candidates": [{"id": "x", "label": "Acme"}, {"id": "y", "label": "Globex"}]})"
        << "Subject metadata" << feed << "list: Acme*, Globex"
        << R"({"adapterKind":"subject_metadata","selectedCandidateId":"x"})";
    QTest::newRow("source adapter: equal confidences keep payload order")
        << "source adapter"
        << R"({"adapterKind": "erp_query",
               "candidates": [{"id": "p", "label": "P", "confidence": 0.5},
                              {"id": "q", "label": "Q", "confidence": 0.5}]})"
        << "ERP query" << feed << "list: P*+, Q"
        << R"({"adapterKind":"erp_query","selectedCandidateId":"p"})";
    QTest::newRow("source adapter: one candidate: no list, its id is sent")
        << "source adapter"
        << R"({"adapterKind": "operator_csv", "candidates": [{"id": "f-1", "label": "sales.csv", "confidence": 0.7}]})"
        << "CSV upload" << feed << "one: sales.csv"
        << R"({"adapterKind":"operator_csv","selectedCandidateId":"f-1"})";
    QTest::newRow("source adapter: malformed candidates are left out")
        << "source adapter"
        << R"({"adapterKind": "operator_csv", "candidates": ["sales.csv", {"id": "", "label": "x"},
               {"id": "g", "label": ""}, {"label": "no id"}, {"id": "ok", "label": "orders.csv"}]})"
        << "CSV upload" << feed << "one: orders.csv"
        << R"({"adapterKind":"operator_csv","selectedCandidateId":"ok"})";
    QTest::newRow("source adapter: no candidates, csv upload: the tile")
        << "source adapter"
        << R"({"adapterKind": "operator_csv", "candidates": "none"})"
        << "CSV upload" << feed
        << u"tile: Connect CSV upload to enable this\nnote: "_s + waitingFor(u"CSV upload"_s)
        << R"({"adapterKind":"operator_csv"})";
    QTest::newRow("source adapter: an account to connect, with a channel")
        << "source adapter"
        << R"({"adapterKind": "connection", "channelLabel": "LinkedIn", "sourceIntent": "Post your launch updates?!"})"
        << "LinkedIn"
        << "To post your launch updates, I need your LinkedIn account connected."
        << u"tile: Connect LinkedIn to enable this\nnote: "_s + kWaitingLinkedIn +
               u"\nintent: Post your launch updates?!"_s
        << R"({"adapterKind":"connection","sourceIntent":"Post your launch updates?!"})";
    ProposalTest::addTextRow(
        "source adapter: an account to connect, nothing named",
        {"source adapter", R"({"adapterKind": "Connection"})", "Account",
         "I need a connected account to do this.",
         "tile: Connect an account to enable this\nnote: \"Save for later\" keeps this plan. "
         "It starts working once you connect the account.",
         R"({"adapterKind":"Connection"})"});
    QTest::newRow("source adapter: nothing at all: the empty object is still sent")
        << "source adapter"
        << R"({"adapterKind": "  ", "sourceIntent": ""})"
        << "Source" << feed
        << u"tile: Connect Source to enable this\nnote: "_s + waitingFor(u"Source"_s) << "{}";

    const QString add = u"I'd like to add this to your Subjects"_s;
    QTest::newRow(
        "subject create: lower-case kind is raised; blanks around the name shown, sent trimmed")
        << "subject create"
        << R"({"proposedName": "  Ada Lovelace ", "category": "person", "reason": " She is your co-founder. ",
               "hintFields": {"role": "CTO", "age": 36, "score": 2.5, "email": null, "tags": ["a", "b"], "active": true}})"
        << "Person" << add
        << "name:   Ada Lovelace \nkind: Person\nhints: role=CTO; age=36; score=2.5; "
           "email=\u2014; tags=[\"a\",\"b\"]; active=true\nwhy: She is your co-founder."
        << R"({"category":"PERSON","proposedName":"Ada Lovelace","hintFields":{"role":"CTO","age":36,"score":2.5,"email":null,"tags":["a","b"],"active":true}})";
    QTest::newRow("subject create: a kind with blanks is outside the list: Other")
        << "subject create"
        << R"({"proposedName": "Acme", "category": " person"})"
        << "Other" << add << "name: Acme\nkind: Other"
        << R"({"category":"OTHER","proposedName":"Acme"})";
    QTest::newRow("subject create: absent kind and name")
        << "subject create"
        << R"({"reason": "   "})"
        << "Other" << add << "name: \nkind: Other"
        << R"({"category":"OTHER","proposedName":""})";
    QTest::newRow("subject create: hint fields that are not an object: no block, not sent")
        << "subject create"
        << R"({"proposedName": "Rotterdam", "category": "REGION", "hintFields": ["port"]})"
        << "Region" << add << "name: Rotterdam\nkind: Region"
        << R"({"category":"REGION","proposedName":"Rotterdam"})";
    QTest::newRow("subject create: empty hint fields: no block, but sent")
        << "subject create"
        << R"({"proposedName": "Night owls", "category": "Cohort", "hintFields": {}})"
        << "Cohort" << add << "name: Night owls\nkind: Cohort"
        << R"({"category":"COHORT","proposedName":"Night owls","hintFields":{}})";
    QTest::newRow("subject create: media outlet")
        << "subject create"
        << R"({"proposedName": "The Gazette", "category": "media_outlet"})"
        << "Media outlet" << add << "name: The Gazette\nkind: Media outlet"
        << R"({"category":"MEDIA_OUTLET","proposedName":"The Gazette"})";
}

void TestPrerequisiteCards::bodyAndEditedPayload()
{
    QFETCH(QString, kind);
    QFETCH(QString, payload);
    QFETCH(QString, chip);
    QFETCH(QString, sentence);
    QFETCH(QString, shows);
    QFETCH(QString, edited);
    const PrerequisiteKindUnderTest& under = prerequisiteKind(kind);
    QWidget* body = m_body.mount(under, Json::parse(payload.toStdString()));
    QVERIFY(qobject_cast<PrerequisiteCard*>(body));
    QCOMPARE(chipOf(body), chip);
    QCOMPARE(ProposalTest::namedText(body, "prerequisiteHeaderText"), sentence);
    QCOMPARE(shownParts(body), shows);
    // A tile starts idle: it takes taps and shows its arrow.
    if (const PrerequisiteConnectTile* tile = tileOf(body)) {
        QVERIFY(tile->hasArrow());
        QVERIFY(tile->isTappable());
    }
    QCOMPARE(m_body.eventOf(under.confirm),
             uR"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":)"_s +
                 edited + u'}');
    QCOMPARE(m_body.eventOf(under.cancel),
             uR"({"kind":"cancel-prerequisite-v1","proposalId":"int-1"})"_s);
}

void TestPrerequisiteCards::confirmWithoutShownCard_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("payload");
    ProposalTest::addTextRow("connection", {"connection", R"({"provider": "linkedin"})"});
    ProposalTest::addTextRow(
        "source adapter",
        {"source adapter",
         R"({"adapterKind": "erp_query", "candidates": [{"id": "a", "label": "A"}]})"});
    ProposalTest::addTextRow(
        "subject create", {"subject create", R"({"proposedName": "Acme", "category": "TOPIC"})"});
}

// Approving after the card went away, or before any render, sends no edited payload; without
// an interrupt id the message id is the proposal id.
void TestPrerequisiteCards::confirmWithoutShownCard()
{
    QFETCH(QString, kind);
    QFETCH(QString, payload);
    const PrerequisiteKindUnderTest& under = prerequisiteKind(kind);
    const Json json = Json::parse(payload.toStdString());
    const QString idOnly = uR"({"kind":"confirm-prerequisite-v1","proposalId":"msg-1"})"_s;
    const Message message = ProposalTest::interruptMessage(json, QString());
    QCOMPARE(ProposalTest::eventJson(under.confirm(nullptr, message, m_body.controller)), idOnly);
    delete m_body.mount(under, json, QString());
    QCOMPARE(m_body.eventOf(under.confirm), idOnly);
}

void TestPrerequisiteCards::connectWithoutInPlaceConnection_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<bool>("browserTakes");
    QTest::addColumn<QStringList>("pushed");
    QTest::addColumn<QStringList>("launched");
    QTest::addColumn<QString>("tile");

    // meta_ads has no in-place connection: the tile opens what the payload says, and the
    // accounts settings when nothing else opened. Only http(s) addresses reach the browser.
    const QStringList accounts{u"/settings/accounts"_s};
    const QString meta = u"Connect Meta Ads"_s;
    QTest::newRow("connection: no address opens the accounts settings")
        << "connection"
        << R"({"provider": "meta_ads"})" << true << accounts << QStringList() << meta;
    QTest::newRow("connection: a route with blanks is trimmed and pushed")
        << "connection"
        << R"({"provider": "meta_ads", "oauthInitiateUrl": "  /settings/accounts/meta  "})" << true
        << QStringList{u"/settings/accounts/meta"_s} << QStringList() << meta;
    QTest::newRow("connection: a web address opens the browser")
        << "connection"
        << "{\"provider\": \"meta_ads\", \"oauthInitiateUrl\": "
           "\"https://business.example.com/oauth?x=1\"}"
        << true << QStringList() << QStringList{u"https://business.example.com/oauth?x=1"_s}
        << meta;
    QTest::newRow("connection: browser refuses: the accounts settings follow")
        << "connection"
        << "{\"provider\": \"meta_ads\", \"oauthInitiateUrl\": "
           "\"https://business.example.com/oauth\"}"
        << false << accounts << QStringList{u"https://business.example.com/oauth"_s} << meta;
    QTest::newRow("connection: an address that only starts like http is never opened")
        << "connection"
        << "{\"provider\": \"meta_ads\", \"oauthInitiateUrl\": \"httpx://business.example.com\"}"
        << true << accounts << QStringList() << meta;
    QTest::newRow("connection: an http address without a host is never opened")
        << "connection"
        << "{\"provider\": \"meta_ads\", \"oauthInitiateUrl\": \"http:///etc/passwd\"}" << true
        << accounts << QStringList() << meta;
    QTest::newRow("connection: another scheme is never opened")
        << "connection"
        << "{\"provider\": \"meta_ads\", \"oauthInitiateUrl\": \"javascript:alert(1)\"}" << true
        << accounts << QStringList() << meta;
    QTest::newRow("source adapter: a csv upload opens the accounts settings")
        << "source adapter"
        << R"({"adapterKind": "operator_csv"})" << true << accounts << QStringList()
        << u"Connect CSV upload to enable this"_s;
}

void TestPrerequisiteCards::connectWithoutInPlaceConnection()
{
    QFETCH(QString, kind);
    QFETCH(QString, payload);
    QFETCH(bool, browserTakes);
    QFETCH(QStringList, pushed);
    QFETCH(QStringList, launched);
    QFETCH(QString, tile);
    LinkRecorder links;
    links.browserTakes = browserTakes;
    QWidget* card = m_body.mount(prerequisiteKind(kind), Json::parse(payload.toStdString()));
    QVERIFY(tileOf(card));
    QTRY_VERIFY(tileOf(card)->width() > 0);
    ProposalTest::tap(tileOf(card));
    QCOMPARE(links.pushed, pushed);
    QCOMPARE(links.launched, launched);
    // Nothing connects in place, so the tile stays as it was.
    QCOMPARE(tileOf(card)->text(), tile);
    QCOMPARE(m_env.fake().count("POST", u"/oauth/initiate-connection"_s), 0);
}

void TestPrerequisiteCards::inPlaceConnection_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("connecting");
    QTest::addColumn<QString>("tile");
    QTest::addColumn<bool>("idle");
    QTest::addColumn<bool>("failure");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("edited");

    // A target of its own: neither the address nor the settings are opened. The flags are
    // never sent.
    const QString connection =
        u"{\"provider\": \"linkedin\", \"oauthInitiateUrl\": \"https://example.com/x\"}"_s;
    const QString connectionEdited =
        u"{\"provider\":\"linkedin\",\"oauthInitiateUrl\":\"https://example.com/x\"}"_s;
    const QString connecting = u"Connecting LinkedIn\u2026"_s;
    QTest::newRow("connection: success: connected, final")
        << "connection" << connection << int(ConnectOutcome::success) << connecting
        << "LinkedIn connected" << false << false << kConnectedNote << connectionEdited;
    QTest::newRow("connection: failure: idle again with the message")
        << "connection" << connection << int(ConnectOutcome::failed) << connecting
        << "Connect LinkedIn" << true << true << kWaitingLinkedIn << connectionEdited;
    QTest::newRow("connection: cancelled: idle again without a message")
        << "connection" << connection << int(ConnectOutcome::cancelled) << connecting
        << "Connect LinkedIn" << true << false << kWaitingLinkedIn << connectionEdited;

    const QString source =
        uR"({"adapterKind": "connection", "channelLabel": "LinkedIn", "sourceIntent": "Post"})"_s;
    const QString sourceEdited = uR"({"adapterKind":"connection","sourceIntent":"Post"})"_s;
    QTest::newRow("source adapter: success: connected, final")
        << "source adapter" << source << int(ConnectOutcome::success) << connecting
        << "LinkedIn connected" << false << false << kConnectedNote << sourceEdited;
    QTest::newRow("source adapter: failure: idle again with the message")
        << "source adapter" << source << int(ConnectOutcome::failed) << connecting
        << "Connect LinkedIn to enable this" << true << true << kWaitingLinkedIn << sourceEdited;
}

void TestPrerequisiteCards::inPlaceConnection()
{
    QFETCH(QString, kind);
    QFETCH(QString, payload);
    QFETCH(int, outcome);
    QFETCH(QString, connecting);
    QFETCH(QString, tile);
    QFETCH(bool, idle);
    QFETCH(bool, failure);
    QFETCH(QString, note);
    QFETCH(QString, edited);
    LinkRecorder links;
    InPlaceConnectScript script(m_env.fake(), ConnectOutcome(outcome));
    const PrerequisiteKindUnderTest& under = prerequisiteKind(kind);
    QWidget* card = m_body.mount(under, Json::parse(payload.toStdString()));
    QVERIFY(tileOf(card));
    QTRY_VERIFY(tileOf(card)->width() > 0);
    ProposalTest::tap(tileOf(card));
    QCOMPARE(tileOf(card)->phase(), PrerequisiteConnectTile::Phase::connecting);
    QCOMPARE(tileOf(card)->text(), connecting);
    QVERIFY(!tileOf(card)->isTappable());
    QTRY_VERIFY(tileOf(card)->phase() != PrerequisiteConnectTile::Phase::connecting);
    QCOMPARE(tileOf(card)->text(), tile);
    QCOMPARE(tileOf(card)->isTappable(), idle);
    QCOMPARE(tileOf(card)->hasArrow(), idle);
    QCOMPARE(card->findChild<QWidget*>(u"prerequisiteFailure"_s) != nullptr, failure);
    QCOMPARE(ProposalTest::namedText(card, "prerequisiteNote"), note);
    QCOMPARE(m_env.fake().count("POST", u"/oauth/initiate-connection"_s), 1);
    QVERIFY(links.pushed.isEmpty());
    QVERIFY(links.launched.isEmpty());
    QCOMPARE(m_body.eventOf(under.confirm),
             uR"({"kind":"confirm-prerequisite-v1","proposalId":"int-1","editedPayload":)"_s +
                 edited + u'}');
}

void TestPrerequisiteCards::saveForLaterSendsTheEditedPayload_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("edited");
    ProposalTest::addTextRow("connection",
                             {"connection",
                              R"({"provider": "instagram", "oauthInitiateUrl": " /connect/ig "})",
                              R"({"provider":"instagram","oauthInitiateUrl":"/connect/ig"})"});
    ProposalTest::addTextRow(
        "source adapter",
        {"source adapter",
         R"({"adapterKind": "erp_query", "candidates": [{"id": "a", "label": "A"}, {"id": "b", "label": "B", "confidence": 0.6}]})",
         R"({"adapterKind":"erp_query","selectedCandidateId":"b"})"});
    ProposalTest::addTextRow(
        "subject create", {"subject create", R"({"proposedName": " Acme ", "category": "topic"})",
                           R"({"category":"TOPIC","proposedName":"Acme"})"});
}

// Through the real interrupt card: "Save for later" approves with the kind's event.
void TestPrerequisiteCards::saveForLaterSendsTheEditedPayload()
{
    QFETCH(QString, kind);
    QFETCH(QString, payload);
    QFETCH(QString, edited);
    const PrerequisiteKindUnderTest& under = prerequisiteKind(kind);
    registerDefaultPayloadKinds();
    m_env.fake().on("GET", u"/conversation/c-1/run-status"_s,
                    FakeService::Reply::json(Json{{"data", {{"active", false}}}}));
    m_env.fake().on("POST", u"/conversation/respond"_s, streamOf({}));
    const Json json{{"id", "m-1"},
                    {"conversationId", "c-1"},
                    {"content", "Connect first"},
                    {"direction", "INBOUND"},
                    {"messageType", "interrupt"},
                    {"interruptId", "int-9"},
                    {"metadata",
                     {{"type", "interrupt"},
                      {"interruptId", "int-9"},
                      {"interruptStatus", "PENDING"},
                      {"payloadKind", under.wireName},
                      {"payload", Json::parse(payload.toStdString())}}},
                    {"createdAt", "2024-01-01T00:00:00Z"}};
    m_env.openConversation(Json::array({json}));
    m_body.window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(m_body.window.get());
    auto* card =
        new HITLInterruptCard(Message::fromJson(json), under.payloadKind, m_env.chat.get());
    column->addWidget(card);
    m_body.window->show();
    QVERIFY(card->findChild<PrerequisiteCard*>());
    QVERIFY(TestAwait::awaitTask(card->handleApprove()));
    QCOMPARE(QString::fromStdString(m_env.turnBody(0).at("resumeEvent").dump()),
             uR"({"kind":"confirm-prerequisite-v1","proposalId":"int-9","editedPayload":)"_s +
                 edited + u'}');
}

KELD_TEST(TestPrerequisiteCards);
#include "tst_prerequisite_cards.moc"
