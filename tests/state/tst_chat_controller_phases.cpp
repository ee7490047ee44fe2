#include "state/chat_test_support.h"
#include "support/test_registry.h"

#include "services/app_wide/new_conversation_notifier.h"

#include <QSignalSpy>
#include <QTest>

using namespace ChatTestSupport;
using Phase = ChatController::Phase;
using Reply = FakeService::Reply;
using Cut = FakeService::Cut;

Q_DECLARE_METATYPE(ChatController::Phase)

namespace {

const QString kChatPhasesRespond = QStringLiteral("/conversation/respond");
const QString kChatPhasesReplyBroken =
    QStringLiteral("I couldn't finish my reply: the connection broke off. Please try again.");

Json phasesToken(const char* text)
{
    return Json{{"text", text}, {"metadata", {{"type", "llm_token"}, {"isSynthesis", true}}}};
}

Json phasesThinking()
{
    return Json{{"text", "Looking at your week"}, {"metadata", {{"type", "thinking"}}}};
}

// The events as one streamed body; with `hold` the connection stays open after them, the end
// marker never comes.
Reply phasesReply(const QList<Json>& events, bool hold)
{
    QList<FakeService::Chunk> chunks;
    qsizetype bytes = 0;
    for (const Json& event : events) {
        chunks.append({sse(event)});
        bytes += sse(event).size();
    }
    if (!hold) {
        chunks.append({QByteArray("data: [DONE]\n")});
    }
    Reply reply = Reply::stream(chunks, 200, "text/event-stream");
    if (hold) {
        reply.withCutAfter(bytes, Cut::hang);
    }
    return reply;
}

} // namespace

// The phase of the chat controller through a turn, and what its end leaves behind: a dropped
// stream, and a chat closed while one of its requests runs.
class TestChatControllerPhases final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_env.setUp()); }
    void cleanup() { m_env.tearDown(); }

    void aTurnGoesThroughItsPhases_data()
    {
        QTest::addColumn<QList<Json>>("events");
        QTest::addColumn<bool>("hold");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<bool>("streaming");

        QTest::newRow("an open reply without answer text is reasoning")
            << QList<Json>{phasesThinking()} << true << false << Phase::reasoning << true;
        QTest::newRow("the first words of the answer make it answering")
            << QList<Json>{phasesThinking(), phasesToken("Here")} << true << false
            << Phase::answering << true;
        QTest::newRow("the end marker leaves it idle")
            << QList<Json>{phasesThinking(), phasesToken("Done")} << false << false << Phase::idle
            << false;
        QTest::newRow("an interrupt leaves it awaiting approval")
            << QList<Json>{Json{{"text", "Post it?"},
                                {"metadata",
                                 {{"type", "interrupt"},
                                  {"interruptId", "int-1"},
                                  {"payloadKind", "goal-proposal-v1"}}}}}
            << true << false << Phase::awaitingApproval << false;
        QTest::newRow("the service's stop leaves it stopped")
            << QList<Json>{phasesToken("Part"), Json{{"type", "stopped"}}} << true << false
            << Phase::stopped << false;
        QTest::newRow("the user's stop leaves it stopped")
            << QList<Json>{phasesThinking()} << true << true << Phase::stopped << false;
        QTest::newRow("an error event fails it")
            << QList<Json>{phasesToken("Part"),
                           Json{{"metadata", {{"type", "error"}, {"message", "No quota"}}}}}
            << true << false << Phase::failed << false;
    }
    void aTurnGoesThroughItsPhases()
    {
        QFETCH(QList<Json>, events);
        QFETCH(bool, hold);
        QFETCH(bool, stop);
        QFETCH(Phase, phase);
        QFETCH(bool, streaming);
        ChatController& chat = *m_env.chat;
        m_env.fake().on("POST", kChatPhasesRespond, phasesReply(events, hold));
        m_env.fake().on("POST", QStringLiteral("/conversation/stop"), Reply::json(Json::object()));
        QCOMPARE(chat.phase(), Phase::idle);

        auto turn = chat.sendMessage(QStringLiteral("Plan my week"));
        // Until the reply begins the turn is being sent, and counts as streaming already.
        QCOMPARE(chat.phase(), Phase::connecting);
        QVERIFY(chat.isSending());
        QVERIFY(chat.isStreaming());
        QVERIFY(TestAwait::awaitTask(std::move(turn)));
        QVERIFY(!chat.isSending());
        if (stop) {
            QTRY_COMPARE_WITH_TIMEOUT(chat.phase(), Phase::reasoning, 3000);
            TestAwait::awaitTask(chat.stopGeneration());
        }
        QTRY_COMPARE_WITH_TIMEOUT(chat.phase(), phase, 3000);
        QCOMPARE(chat.isStreaming(), streaming);
        QVERIFY(!chat.isSending());
    }

    void aRefusedTurnFails()
    {
        ChatController& chat = *m_env.chat;
        m_env.fake().on("POST", kChatPhasesRespond, Reply::bytes("boom", 500));
        QVERIFY(!TestAwait::awaitTask(chat.sendMessage(QStringLiteral("Plan my week"))));
        QCOMPARE(chat.phase(), Phase::failed);
        QVERIFY(chat.error());
        // A new chat starts from idle.
        chat.initializeNewChat();
        QCOMPARE(chat.phase(), Phase::idle);
    }

    void anEditsCutIsSentWithoutATurn()
    {
        ChatController& chat = *m_env.chat;
        m_env.openConversation(
            Json::array({messageJson("u1", "user", "q1", Timestamp::now()),
                         messageJson("r1", "assistant", "a1", Timestamp::now())}));
        m_env.fake().on("POST", QStringLiteral("/conversations/c-1/messages/u1/truncate"),
                        Reply::hanging());
        auto edit = chat.editAndResume(QStringLiteral("u1"), QStringLiteral("q1 again"));
        QTRY_COMPARE_WITH_TIMEOUT(
            m_env.fake().count("POST", QStringLiteral("/conversations/c-1/messages/u1/truncate")),
            1, 3000);
        // Busy (no second edit, no turn, no answer), but no reply is on its way: nothing to stop.
        QVERIFY(chat.isSending());
        QVERIFY(!chat.isStreaming());
        QCOMPARE(chat.phase(), Phase::idle);
        QVERIFY(!TestAwait::awaitTask(chat.sendMessage(QStringLiteral("other"))));
        m_env.chat.reset();
        QVERIFY(!TestAwait::awaitTask(std::move(edit), std::chrono::seconds(3)));
        QCOMPARE(m_env.fake().count("POST", kChatPhasesRespond), 0);
    }

    void aDroppedStreamFailsTheTurnAndKeepsWhatArrived()
    {
        ChatController& chat = *m_env.chat;
        // A plain body that ends before its length: the connection broke off for certain.
        const QByteArray first = sse(phasesToken("Half of it"));
        m_env.fake().on("POST", kChatPhasesRespond,
                        Reply::bytes(first + sse(phasesToken(" and the rest")) + "data: [DONE]\n",
                                     200, "text/event-stream")
                            .withCutAfter(first.size(), Cut::afterBytes));
        QVERIFY(TestAwait::awaitTask(chat.sendMessage(QStringLiteral("Plan my week"))));
        QTRY_COMPARE_WITH_TIMEOUT(chat.phase(), Phase::failed, 3000);
        QCOMPARE(chat.error(), std::optional(kChatPhasesReplyBroken));
        QVERIFY(!chat.isStreaming());
        QCOMPARE(contents(chat.messages()),
                 (QStringList{QStringLiteral("Plan my week"), QStringLiteral("Half of it")}));
        QCOMPARE(chat.messages().last().status(), Status::Active);
    }

    void closingTheChatCancelsItsRequestAndChangesNothingAfter_data()
    {
        QTest::addColumn<QString>("request");
        QTest::newRow("a reply that has not begun") << "turn before the head";
        QTest::newRow("a reply under way") << "turn streaming";
        QTest::newRow("the first load of a conversation") << "load";
        QTest::newRow("the older page of a conversation") << "older";
    }
    void closingTheChatCancelsItsRequestAndChangesNothingAfter()
    {
        QFETCH(QString, request);
        FakeService& fake = m_env.fake();
        ChatController& chat = *m_env.chat;
        fake.on("GET", QStringLiteral("/conversation/c-1/run-status"),
                Reply::json(Json{{"data", {{"active", false}}}}));
        if (request == QStringLiteral("older")) {
            fake.on(
                "GET", QStringLiteral("/conversations/c-1"),
                Reply::json(conversationJson(
                    "c-1", Json::array({messageJson("m1", "user", "q", Timestamp::now())}), 120)));
            TestAwait::awaitTask(chat.initializeConversation(QStringLiteral("c-1")));
            QVERIFY(chat.hasMoreMessages());
        }
        QSignalSpy announced(&ChatService::newConversationNotifier(),
                             &NewConversationNotifier::changed);

        QCoro::Task<void> running = [&]() -> QCoro::Task<void> { co_return; }();
        QString method = QStringLiteral("GET");
        QString path = QStringLiteral("/conversations/c-1");
        const int earlier = fake.count("GET", path);
        if (request == QStringLiteral("turn before the head")) {
            method = QStringLiteral("POST");
            path = kChatPhasesRespond;
            fake.on("POST", path, Reply::hanging());
            running = [](ChatController& chat) -> QCoro::Task<void> {
                (void)co_await chat.sendMessage(QStringLiteral("Plan my week"));
            }(chat);
        } else if (request == QStringLiteral("turn streaming")) {
            method = QStringLiteral("POST");
            path = kChatPhasesRespond;
            fake.on("POST", path, phasesReply({phasesThinking()}, true));
            QVERIFY(TestAwait::awaitTask(chat.sendMessage(QStringLiteral("Plan my week"))));
            QTRY_COMPARE_WITH_TIMEOUT(chat.phase(), Phase::reasoning, 3000);
        } else if (request == QStringLiteral("load")) {
            fake.on("GET", path, Reply::hanging());
            running = chat.initializeConversation(QStringLiteral("c-1"));
        } else {
            fake.on("GET", path, Reply::hanging());
            running = [](ChatController& chat) -> QCoro::Task<void> {
                (void)co_await chat.loadOlderMessages();
            }(chat);
        }
        QTRY_COMPARE_WITH_TIMEOUT(fake.count(method.toLatin1(), path), earlier + 1, 3000);
        const qsizetype sent = fake.requests().size();

        m_env.chat.reset();
        // Its request is cancelled: the connection that carried it closes, as does every other
        // the chat used (a request left running would hold its connection open for good).
        QTRY_COMPARE_WITH_TIMEOUT(fake.openConnectionCount(), 0, 3000);
        TestAwait::awaitTask(std::move(running), std::chrono::seconds(3));
        // Nothing follows: no further request (no run-status check after the load, no stop of
        // the run), and nothing announced.
        QCOMPARE(fake.requests().size(), sent);
        QCOMPARE(announced.count(), 0);
    }

private:
    Env m_env;
};

KELD_TEST(TestChatControllerPhases);
#include "tst_chat_controller_phases.moc"
