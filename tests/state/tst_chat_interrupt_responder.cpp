#include "services/chat_engine_helpers_test_host.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "models/cancel_proposal_event_v1.h"
#include "models/confirm_proposal_event_v1.h"
#include "state/chat/chat_interrupt_responder.h"
#include "state/chat/chat_controller.h"

#include <QTest>

using namespace ChatEngineTest;
using Reply = FakeService::Reply;

namespace {

const QString kRespond = QStringLiteral("/conversation/respond");
const QString kCommit = QStringLiteral("/setup/sessions/c1/commit");

// JSON text written with apostrophes for quotes.
QString q(const char* text)
{
    return QString::fromUtf8(text).replace(u'\'', u'"');
}

// The resolution keys of the interrupt message that shows interruptId, as compact JSON without
// "resolvedAt"; "<absent>" when no message shows it.
QString resolutionOf(const ChatController& chat, const QString& interruptId)
{
    for (const Message& message : chat.messages()) {
        if (message.interruptId() != interruptId || !message.metadata()) {
            continue;
        }
        const Json& metadata = message.metadata()->json();
        Json picked = Json::object();
        for (const char* key :
             {"interruptStatus", "resolution", "resolutionKind", "resolutionPayload"}) {
            if (metadata.contains(key)) {
                picked[key] = metadata.at(key);
            }
        }
        if (!metadata.contains("resolvedAt") &&
            metadata.value("interruptStatus", "") == std::string("RESOLVED")) {
            return QStringLiteral("<no resolvedAt>");
        }
        return QString::fromStdString(picked.dump());
    }
    return QStringLiteral("<absent>");
}

struct Opened {
    std::unique_ptr<ChatEngineTestHost> host;
    std::unique_ptr<ChatController> chat;
};

// A chat on conversation c1 whose transcript holds an interrupt int-1 of payloadKind.
Opened openWithInterrupt(const char* payloadKind)
{
    Opened opened{std::make_unique<ChatEngineTestHost>(), std::make_unique<ChatController>()};
    opened.host->serveConversation("c1",
                                   Json::array({interruptMessage("m-int", "int-1", payloadKind)}));
    opened.host->rest.fake.on("GET", "/conversation/c1/run-status",
                              Reply::json(Json{{"data", {{"active", false}}}}));
    opened.host->rest.fake.on("POST", kRespond, doneStream());
    TestAwait::awaitTask(opened.chat->initializeConversation("c1"));
    return opened;
}

QString bodyOf(const FakeService& fake, const QString& path)
{
    const auto requests = fake.requestsTo("POST", path);
    return requests.isEmpty() ? QString() : QString::fromUtf8(requests.last().body);
}

} // namespace

class TestChatInterruptResponder final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void interruptAnswer_data();
    void interruptAnswer();
    void answerForUnknownInterruptSurvivesReload();
    void refusedWhileStreaming();
    void questionAndRefine_data();
    void questionAndRefine();
    void finalizeCommitsThenAnswers();
    void finalizeFailures_data();
    void finalizeFailures();
    void aSecondFinalizeWhileCommittingIsRefused();
    void failedAnswerKeepsInterruptPending();
};

void TestChatInterruptResponder::interruptAnswer_data()
{
    QTest::addColumn<QString>("payloadKind");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("resolution");

    const QString multi =
        q("{'type':'multi_item_decisions','decisions':{'a':{'decision':'approve'},"
          "'b':{'decision':'approve'},'c':{'decision':'reject'}}}");
    QTest::newRow("confirm on a strategy draft finalizes")
        << "strategy-draft-v2"
        << "APPROVE"
        << "confirm" << QString() << QString()
        << q("{'history':[],'command':'HITL_ACTION::APPROVE','conversationId':'c1',"
             "'isInterruptResponse':true,'interruptId':'int-1',"
             "'resumeEvent':{'kind':'confirm-proposal-v1','proposalId':'int-1'}}")
        << q("{'interruptStatus':'RESOLVED','resolution':'approved','resolutionKind':'finalized'}");
    QTest::newRow("multi-item mixed goes as its own text and is partial")
        << "broadcast-batch-approval-v1" << multi << QString() << QString() << QString()
        << q("{'history':[],'command':") +
               QString::fromStdString(Json(multi.toStdString()).dump()) +
               q(",'conversationId':'c1','isInterruptResponse':true,'interruptId':'int-1'}")
        << q("{'interruptStatus':'RESOLVED','resolution':'partial'}");
    QTest::newRow("blank note dropped, address kept, cancel declines")
        << "goal-proposal-v1"
        << "REJECT"
        << "cancel"
        << "thread-7"
        << "   "
        << q("{'history':[],'command':'HITL_ACTION::REJECT','conversationId':'c1',"
             "'isInterruptResponse':true,'interruptId':'int-1','resumeEvent':{'kind':"
             "'cancel-proposal-v1','proposalId':'int-1','resumeAddress':'thread-7'}}")
        << q("{'interruptStatus':'RESOLVED','resolution':'rejected','resolutionKind':'declined'}");
    QTest::newRow("note trimmed, confirm of another kind approves")
        << "goal-proposal-v1"
        << "APPROVE"
        << "confirm"
        << ""
        << "  go ahead "
        << q("{'history':[],'command':'HITL_ACTION::APPROVE','conversationId':'c1',"
             "'isInterruptResponse':true,'interruptId':'int-1','resumeEvent':{'kind':"
             "'confirm-proposal-v1','proposalId':'int-1','operatorNote':'go ahead'}}")
        << q("{'interruptStatus':'RESOLVED','resolution':'approved','resolutionKind':'approved'}");
    QTest::newRow("plain reject declines")
        << "goal-proposal-v1"
        << "REJECT" << QString() << QString() << QString()
        << q("{'history':[],'command':'HITL_ACTION::REJECT','conversationId':'c1',"
             "'isInterruptResponse':true,'interruptId':'int-1'}")
        << q("{'interruptStatus':'RESOLVED','resolution':'rejected','resolutionKind':'declined'}");
}

void TestChatInterruptResponder::interruptAnswer()
{
    QFETCH(QString, payloadKind);
    QFETCH(QString, action);
    QFETCH(QString, event);
    QFETCH(QString, address);
    QFETCH(QString, note);
    QFETCH(QString, body);
    QFETCH(QString, resolution);
    Opened opened = openWithInterrupt(payloadKind.toUtf8().constData());
    ChatInterruptAnswer extra;
    if (event == QLatin1String("confirm")) {
        extra.resumeEvent = std::make_shared<const ConfirmProposalEventV1>("int-1");
    } else if (event == QLatin1String("cancel")) {
        extra.resumeEvent = std::make_shared<const CancelProposalEventV1>("int-1");
    }
    if (!address.isNull()) {
        extra.resumeAddress = address;
    }
    if (!note.isNull()) {
        extra.operatorNote = note;
    }

    const bool started =
        TestAwait::awaitTask(opened.chat->sendInterruptResponse("int-1", action, extra));

    QVERIFY(started);
    QCOMPARE(bodyOf(opened.host->rest.fake, kRespond), body);
    const auto request = opened.host->rest.fake.requestsTo("POST", kRespond).first();
    QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-1"));
    QCOMPARE(request.header("x-conversation-id"), QByteArray("c1"));
    QCOMPARE(resolutionOf(*opened.chat, "int-1"), resolution);
}

void TestChatInterruptResponder::answerForUnknownInterruptSurvivesReload()
{
    Opened opened = openWithInterrupt("goal-proposal-v1");

    QVERIFY(TestAwait::awaitTask(opened.chat->sendInterruptResponse("int-9", "APPROVE", {})));
    QTRY_VERIFY_WITH_TIMEOUT(!opened.chat->isStreaming(), 2000);
    opened.host->serveConversation(
        "c1", Json::array({interruptMessage("m-int9", "int-9", "goal-proposal-v1")}));
    TestAwait::awaitTask(opened.chat->loadMessages());

    QCOMPARE(resolutionOf(*opened.chat, "int-9"),
             q("{'interruptStatus':'RESOLVED','resolution':'approved'}"));
}

void TestChatInterruptResponder::refusedWhileStreaming()
{
    Opened opened = openWithInterrupt("goal-proposal-v1");
    opened.chat->setPhase(ChatController::Phase::reasoning);

    QVERIFY(!TestAwait::awaitTask(opened.chat->sendInterruptResponse("int-1", "APPROVE", {})));
    QVERIFY(!TestAwait::awaitTask(opened.chat->sendQuestionResponse("int-1", true, {}, {})));
    QVERIFY(!TestAwait::awaitTask(opened.chat->finalizeStrategyDraft("int-1")));
    QVERIFY(!TestAwait::awaitTask(opened.chat->refineStrategyDraft("int-1", "more")));

    QVERIFY(opened.host->rest.fake.requestsTo("POST", kRespond).isEmpty());
    QVERIFY(opened.host->rest.fake.requestsTo("POST", kCommit).isEmpty());
}

void TestChatInterruptResponder::questionAndRefine_data()
{
    QTest::addColumn<bool>("refine");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("resolution");
    QTest::newRow("question with values and text")
        << false
        << q("{'kind':'answer-question-v1','proposalId':'int-1','response':"
             "{'selectedValues':['a','b'],'freeText':'why'}}")
        << q("{'interruptStatus':'RESOLVED','resolution':'approved','resolutionKind':'answered',"
             "'resolutionPayload':{'selectedValues':['a','b'],'freeText':'why'}}");
    QTest::newRow("refine is a rejection of kind refined")
        << true << q("{'kind':'refine-proposal-v1','proposalId':'int-1','instructions':'shorter'}")
        << q("{'interruptStatus':'RESOLVED','resolution':'rejected','resolutionKind':'refined',"
             "'resolutionPayload':{'instructions':'shorter'}}");
}

void TestChatInterruptResponder::questionAndRefine()
{
    QFETCH(bool, refine);
    QFETCH(QString, event);
    QFETCH(QString, resolution);
    Opened opened = openWithInterrupt("question-card-v1");

    const bool started =
        refine ? TestAwait::awaitTask(opened.chat->refineStrategyDraft("int-1", "shorter"))
               : TestAwait::awaitTask(opened.chat->sendQuestionResponse(
                     "int-1", std::nullopt, QStringLiteral("why"), {"a", "b"}));

    QVERIFY(started);
    const Json body = opened.host->rest.fake.requestsTo("POST", kRespond).first().json();
    QCOMPARE(QString::fromStdString(body.at("resumeEvent").dump()), event);
    QCOMPARE(QString::fromStdString(body.at("command").get<std::string>()),
             refine ? QStringLiteral("HITL_ACTION::REJECT")
                    : QStringLiteral("HITL_ACTION::APPROVE"));
    QCOMPARE(resolutionOf(*opened.chat, "int-1"), resolution);
}

void TestChatInterruptResponder::finalizeCommitsThenAnswers()
{
    Opened opened = openWithInterrupt("strategy-draft-v1");
    opened.host->rest.fake.on("POST", kCommit, Reply::json(Json{{"status", "success"}}));

    QVERIFY(TestAwait::awaitTask(
        opened.chat->finalizeStrategyDraft("int-1", QStringLiteral("  "), std::nullopt)));

    QCOMPARE(bodyOf(opened.host->rest.fake, kCommit), QStringLiteral("{}"));
    const auto commit = opened.host->rest.fake.requestsTo("POST", kCommit).first();
    QCOMPARE(commit.header("Authorization"), QByteArray("Bearer tok-1"));
    QCOMPARE(commit.header("Content-Type"), QByteArray("application/json"));
    const Json answer = opened.host->rest.fake.requestsTo("POST", kRespond).first().json();
    QCOMPARE(QString::fromStdString(answer.at("resumeEvent").dump()),
             q("{'kind':'confirm-proposal-v1','proposalId':'int-1'}"));
    QCOMPARE(
        resolutionOf(*opened.chat, "int-1"),
        q("{'interruptStatus':'RESOLVED','resolution':'approved','resolutionKind':'finalized'}"));
}

void TestChatInterruptResponder::finalizeFailures_data()
{
    QTest::addColumn<Reply>("commit");
    QTest::addColumn<QString>("error");
    const QString fallback =
        QStringLiteral("I couldn't finish setting up this plan. Please try again.");
    QTest::newRow("422 with a message shows it")
        << Reply::json(Json{{"message", "Name already taken"}}, 422) << "Name already taken";
    QTest::newRow("blank message gives the fixed text")
        << Reply::json(Json{{"message", "  "}}, 500) << fallback;
    QTest::newRow("201 is not accepted") << Reply::json(Json::object(), 201) << fallback;
    QTest::newRow("connection dropped") << Reply::dropped() << fallback;
    QTest::newRow("no answer within the time-out")
        << Reply::json(Json::object()).withDelay(std::chrono::milliseconds(1500))
        << QStringLiteral("I couldn't finish setting up this plan: the service took too long to "
                          "answer. Please try again.");
}

void TestChatInterruptResponder::finalizeFailures()
{
    QFETCH(Reply, commit);
    QFETCH(QString, error);
    Opened opened = openWithInterrupt("strategy-draft-v1");
    opened.host->rest.fake.on("POST", kCommit, commit);
    ChatInterruptResponder::setCommitTimeoutForTesting(std::chrono::milliseconds(200));

    const bool started = TestAwait::awaitTask(
        opened.chat->finalizeStrategyDraft("int-1", QStringLiteral("Plan"), QStringLiteral("N")));
    ChatInterruptResponder::setCommitTimeoutForTesting({});

    QVERIFY(!started);

    QCOMPARE(opened.chat->error().value_or(QString()), error);
    QVERIFY(opened.host->rest.fake.requestsTo("POST", kRespond).isEmpty());
    QCOMPARE(resolutionOf(*opened.chat, "int-1"), q("{'interruptStatus':'PENDING'}"));
}

void TestChatInterruptResponder::aSecondFinalizeWhileCommittingIsRefused()
{
    Opened opened = openWithInterrupt("strategy-draft-v1");
    opened.host->rest.fake.on(
        "POST", kCommit,
        Reply::json(Json{{"status", "success"}}).withDelay(std::chrono::milliseconds(200)));

    auto first = opened.chat->finalizeStrategyDraft("int-1");
    QTRY_COMPARE_WITH_TIMEOUT(opened.host->rest.fake.count("POST", kCommit), 1, 2000);
    QVERIFY(!TestAwait::awaitTask(opened.chat->finalizeStrategyDraft("int-1")));
    QVERIFY(!TestAwait::awaitTask(opened.chat->sendInterruptResponse("int-1", "REJECT", {})));

    QVERIFY(TestAwait::awaitTask(std::move(first)));
    QCOMPARE(opened.host->rest.fake.count("POST", kCommit), 1);
    QCOMPARE(opened.host->rest.fake.count("POST", kRespond), 1);
}

void TestChatInterruptResponder::failedAnswerKeepsInterruptPending()
{
    Opened opened = openWithInterrupt("goal-proposal-v1");
    opened.host->rest.fake.on("POST", kRespond, Reply::json(Json{{"error", "busy"}}, 409));
    const int before = opened.chat->messages().size();

    QVERIFY(!TestAwait::awaitTask(opened.chat->sendInterruptResponse("int-1", "APPROVE", {})));

    QCOMPARE(opened.chat->messages().size(), before);
    QCOMPARE(opened.chat->error().value_or(QString()),
             QStringLiteral("I couldn't send your answer. Please try again."));
    QCOMPARE(resolutionOf(*opened.chat, "int-1"), q("{'interruptStatus':'PENDING'}"));
    QVERIFY(!opened.chat->isSending());
    QVERIFY(!opened.chat->isStreaming());
}

KELD_TEST(TestChatInterruptResponder);
#include "tst_chat_interrupt_responder.moc"
