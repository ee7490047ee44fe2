#include "services/client_waits.h"
#include "services/chat_engine_helpers_test_host.h"
#include "support/test_metatypes.h"
#include "support/message_capture.h"
#include "support/test_clock.h"
#include "support/test_registry.h"

#include "state/chat/chat_run_polling.h"
#include "state/chat/chat_controller.h"

#include <QElapsedTimer>
#include <QTest>

using namespace ChatEngineTest;
using Reply = FakeService::Reply;

namespace {

const QString kRunStatus = QStringLiteral("/conversation/c1/run-status");
const QString kConversation = QStringLiteral("/conversations/c1");

Reply runStatus(bool active)
{
    return Reply::json(Json{{"data", {{"active", active}}}});
}

bool hasRehydratePlaceholder(const ChatController& chat)
{
    for (const Message& message : chat.messages()) {
        if (message.id().startsWith(QStringLiteral("temp-rehydrate-"))) {
            return message.status() == Status::Pending && message.content().isEmpty() &&
                   message.direction() == MessageDirection::Inbound;
        }
    }
    return false;
}

QString contentOf(const ChatController& chat, const QString& id)
{
    for (const Message& message : chat.messages()) {
        if (message.id() == id) {
            return message.content();
        }
    }
    return QStringLiteral("<absent>");
}

Json instruction(const char* reason, qint64 interval = 40)
{
    return Json{{"conversationId", "c1"}, {"interval", interval}, {"reason", reason}};
}

} // namespace

class TestChatRunPolling final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rehydratesWhileRunActive_data();
    void rehydratesWhileRunActive();
    void inactiveRunShowsNothing();
    void runStatusTicksNeverOverlap();
    void runStatusIdIsOneEncodedSegment();
    void resultPollStatusText_data();
    void resultPollStatusText();
    void resultPollFollowsProgressUntilCompletion();
    void completionOnFirstTickStopsAndReloads();
    void resultPollStopsAfterMaxDuration();
    void instructionWithoutConversationStartsNothing();
    void loadWithUnfinishedBroadcastResumesPoll();
};

void TestChatRunPolling::rehydratesWhileRunActive_data()
{
    QTest::addColumn<Reply>("second");
    QTest::addColumn<bool>("ends");
    QTest::newRow("run over: placeholder gone, reload") << runStatus(false) << true;
    QTest::newRow("failed request keeps placeholder and poll") << Reply::empty(500) << false;
    QTest::newRow("unreadable answer keeps polling") << Reply::json(Json{{"data", 1}}) << false;
}

void TestChatRunPolling::rehydratesWhileRunActive()
{
    QFETCH(Reply, second);
    QFETCH(bool, ends);
    ChatEngineTestHost host;
    host.serveConversation("c1", Json::array({userMessage("u1", "hello")}));
    host.rest.fake.on("GET", kRunStatus, QList<Reply>{runStatus(true), second});
    ChatController chat;
    ClientWaits::FinishedReplies finished(chat.transport().network());

    TestAwait::awaitTask(chat.initializeConversation("c1"));

    QVERIFY(chat.isStreaming());
    QCOMPARE(chat.workflowStatus().value_or(QString()), QStringLiteral("Thinking..."));
    QVERIFY(hasRehydratePlaceholder(chat));
    QCOMPARE(host.rest.fake.requestsTo("GET", kRunStatus).first().header("Authorization"),
             QByteArray("Bearer tok-1"));

    QTRY_COMPARE_WITH_TIMEOUT(host.rest.fake.count("GET", kRunStatus), 2, 5000);
    if (ends) {
        QTRY_COMPARE_WITH_TIMEOUT(host.rest.fake.count("GET", kConversation), 2, 2000);
        QVERIFY(!chat.isStreaming());
        QVERIFY(!chat.workflowStatus());
        QVERIFY(!hasRehydratePlaceholder(chat));
    } else {
        // The second answer has been read; a reload it started would be out before the round
        // trip's answer.
        QVERIFY(finished.waitFor(kRunStatus, 2));
        QVERIFY(ClientWaits::roundTrip(host.rest.fake));
        QVERIFY(chat.isStreaming());
        QVERIFY(hasRehydratePlaceholder(chat));
        QCOMPARE(host.rest.fake.count("GET", kConversation), 1);
    }
    chat.dispose();
}

void TestChatRunPolling::inactiveRunShowsNothing()
{
    ChatEngineTestHost host;
    host.serveConversation("c1", Json::array({userMessage("u1", "hello")}));
    host.rest.fake.on("GET", kRunStatus, runStatus(false));
    ChatController chat;

    TestAwait::awaitTask(chat.initializeConversation("c1"));

    QVERIFY(!chat.isStreaming());
    QVERIFY(!hasRehydratePlaceholder(chat));
    QCOMPARE(chat.messages().size(), 1);
}

void TestChatRunPolling::runStatusTicksNeverOverlap()
{
    ChatEngineTestHost host;
    host.serveConversation("c1", Json::array({userMessage("u1", "hello")}));
    // The first tick's answer takes longer than the period.
    constexpr auto kSlow = std::chrono::milliseconds(ChatRunPolling::kRunStatusIntervalMs + 700);
    host.rest.fake.on(
        "GET", kRunStatus,
        QList<Reply>{runStatus(true), runStatus(true).withDelay(kSlow), runStatus(false)});
    QElapsedTimer clock;
    clock.start();
    QList<qint64> arrivals;
    connect(&host.rest.fake, &FakeService::requestReceived, this,
            [&](const FakeService::RecordedRequest& request) {
                if (request.path == kRunStatus) {
                    arrivals.append(clock.elapsed());
                }
            });
    ChatController chat;

    TestAwait::awaitTask(chat.initializeConversation("c1"));
    QVERIFY(chat.isStreaming());

    QTRY_COMPARE_WITH_TIMEOUT(arrivals.size(), 3, 10000);
    // A coarse timer may fire up to 5 % early.
    QVERIFY(arrivals.at(1) - arrivals.at(0) >= ChatRunPolling::kRunStatusIntervalMs * 9 / 10);
    // Nothing was asked while the slow answer was awaited: the tick in between was skipped.
    QVERIFY(arrivals.at(2) - arrivals.at(1) >= kSlow.count());
    QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 2000);
    QVERIFY(!hasRehydratePlaceholder(chat));
}

void TestChatRunPolling::runStatusIdIsOneEncodedSegment()
{
    ChatEngineTestHost host;
    host.rest.fake.on("GET", "/conversation/c%2F1%3Fx/run-status", runStatus(true));
    ChatController chat;
    ChatRunPolling polling(chat);

    QCOMPARE(TestAwait::awaitTask(polling.fetchRunStatus("c/1?x")), std::optional<bool>(true));
}

void TestChatRunPolling::resultPollStatusText_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("status");
    QTest::newRow("broadcast") << "broadcast_pending"
                               << "Waiting for broadcast results...";
    QTest::newRow("email") << "email_delivery"
                           << "Waiting for email delivery...";
    QTest::newRow("other") << ""
                           << "Waiting for results...";
}

void TestChatRunPolling::resultPollStatusText()
{
    QFETCH(QString, reason);
    QFETCH(QString, status);
    ChatEngineTestHost host;
    host.serveConversation("c1", Json::array());
    ChatController chat;
    ChatRunPolling polling(chat);

    polling.startResultPoll(Json{{"conversationId", "c1"}, {"reason", reason.toStdString()}});

    QVERIFY(polling.isResultPolling());
    QCOMPARE(chat.pollingStatus().value_or(QString()), status);
    QCOMPARE(polling.resultPollIntervalMs(), std::optional<int>(5000));
    polling.stopResultPoll();
    QVERIFY(!polling.resultPollIntervalMs());
    QVERIFY(!chat.pollingStatus());
}

void TestChatRunPolling::resultPollFollowsProgressUntilCompletion()
{
    ChatEngineTestHost host;
    host.serveConversation("c1", Json::array({userMessage("u1", "send it")}));
    host.rest.fake.on("GET", kRunStatus, runStatus(false));
    ChatController chat;
    TestAwait::awaitTask(chat.initializeConversation("c1"));
    ChatRunPolling polling(chat);
    host.serveConversation(
        "c1", Json::array({userMessage("u1", "send it"), progressMessage("p1", "Sending 1/3")}));

    polling.startResultPoll(instruction("broadcast"));

    QTRY_COMPARE_WITH_TIMEOUT(contentOf(chat, "p1"), QStringLiteral("Sending 1/3"), 2000);
    host.serveConversation(
        "c1", Json::array({userMessage("u1", "send it"), progressMessage("p1", "Sending 2/3")}));
    QTRY_COMPARE_WITH_TIMEOUT(contentOf(chat, "p1"), QStringLiteral("Sending 2/3"), 2000);
    QVERIFY(polling.isResultPolling());
    host.serveConversation("c1", Json::array({userMessage("u1", "send it"),
                                              progressMessage("p1", "Partial: 2/3 sent")}));
    QTRY_VERIFY_WITH_TIMEOUT(!polling.isResultPolling(), 2000);
    QCOMPARE(contentOf(chat, "p1"), QStringLiteral("Partial: 2/3 sent"));
    QVERIFY(!chat.pollingStatus());
}

void TestChatRunPolling::completionOnFirstTickStopsAndReloads()
{
    ChatEngineTestHost host;
    const Json messages = Json::array({progressMessage("p1", "Broadcast Completed: 3/3")});
    host.serveConversation("c1", messages);
    host.rest.fake.on("GET", kRunStatus, runStatus(false));
    ChatController chat;
    TestAwait::awaitTask(chat.initializeConversation("c1"));
    ChatRunPolling polling(chat);
    const int loads = host.rest.fake.count("GET", kConversation);

    polling.startResultPoll(instruction("broadcast"));

    QTRY_VERIFY_WITH_TIMEOUT(!polling.isResultPolling(), 2000);
    // One fetch by the tick, one reload of the page.
    QTRY_COMPARE_WITH_TIMEOUT(host.rest.fake.count("GET", kConversation), loads + 2, 2000);
}

void TestChatRunPolling::resultPollStopsAfterMaxDuration()
{
    TestClock clock;
    ChatEngineTestHost host;
    host.serveConversation("c1", Json::array());
    ChatController chat;
    ChatRunPolling polling(chat);
    polling.startResultPoll(Json{{"conversationId", "c1"}, {"interval", 40}, {"reason", "email"}});
    QTRY_VERIFY_WITH_TIMEOUT(host.rest.fake.count("GET", kConversation) >= 1, 2000);
    QVERIFY(polling.isResultPolling());

    clock.advance(ChatRunPolling::kDefaultPollMaxDurationMs + 1);

    QTRY_VERIFY_WITH_TIMEOUT(!polling.isResultPolling(), 2000);
    QVERIFY(!chat.pollingStatus());
}

void TestChatRunPolling::instructionWithoutConversationStartsNothing()
{
    ChatEngineTestHost host;
    ChatController chat;
    ChatRunPolling polling(chat);

    polling.startResultPoll(Json{{"interval", 40}, {"reason", "broadcast"}});

    QVERIFY(!polling.isResultPolling());
    QVERIFY(!chat.pollingStatus());
}

void TestChatRunPolling::loadWithUnfinishedBroadcastResumesPoll()
{
    ChatEngineTestHost host;
    host.serveConversation("c1", Json::array({progressMessage("p1", "Sending 1/3")}));
    host.rest.fake.on("GET", kRunStatus, runStatus(false));
    ChatController chat;

    TestAwait::awaitTask(chat.initializeConversation("c1"));

    QCOMPARE(chat.pollingStatus().value_or(QString()),
             QStringLiteral("Waiting for broadcast results..."));
    chat.dispose();
    QVERIFY(!chat.pollingStatus());
}

KELD_TEST(TestChatRunPolling);
#include "tst_chat_run_polling.moc"
