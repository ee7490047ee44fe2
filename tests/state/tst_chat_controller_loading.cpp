#include "state/chat_test_support.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTest>

using namespace ChatTestSupport;

namespace {

const QString kLoadFailed = QStringLiteral("I couldn't load this conversation. Please try again.");

Message local(const QString& id, MessageDirection direction, Json metadata)
{
    return Message({.id = id,
                    .direction = direction,
                    .metadata = JsonObject(std::move(metadata)),
                    .messageType = QStringLiteral("TEXT")});
}

} // namespace

class TestChatControllerLoading final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_env.setUp()); }
    void cleanup() { m_env.tearDown(); }

    void pagesThroughAConversationOf120Messages()
    {
        m_env.fake().on("GET", QStringLiteral("/conversations/c-1"),
                        [](const FakeService::RecordedRequest& request) {
                            const int page = request.query.queryItemValue("page").toInt();
                            Json messages = Json::array();
                            const int first = (page - 1) * 50;
                            for (int i = first; i < qMin(first + 50, 120); ++i) {
                                messages.push_back(messageJson(
                                    QStringLiteral("m%1").arg(119 - i), QStringLiteral("user"),
                                    QString::number(i), Timestamp::now()));
                            }
                            return FakeService::Reply::json(
                                conversationJson(QStringLiteral("c-1"), messages, 120));
                        });
        auto& chat = *m_env.chat;
        TestAwait::awaitTask(chat.initializeConversation(QStringLiteral("c-1")));
        QCOMPARE(chat.messages().size(), 50);
        QVERIFY(chat.hasMoreMessages());
        QCOMPARE(chat.conversationTitle(), std::optional(QStringLiteral("Plans")));
        const auto first =
            m_env.fake().requestsTo("GET", QStringLiteral("/conversations/c-1")).at(0);
        QCOMPARE(first.query.queryItemValue("limit"), QStringLiteral("50"));
        QCOMPARE(first.query.queryItemValue("includeArtifacts"), QStringLiteral("1"));

        QVERIFY(TestAwait::awaitTask(chat.loadOlderMessages()));
        QVERIFY(chat.hasMoreMessages());
        QVERIFY(TestAwait::awaitTask(chat.loadOlderMessages()));
        QCOMPARE(chat.messages().size(), 120);
        QVERIFY(!chat.hasMoreMessages());
        // The oldest page comes first.
        QCOMPARE(chat.messages().first().content(), QStringLiteral("100"));
        QVERIFY(!TestAwait::awaitTask(chat.loadOlderMessages()));
    }

    void aLoadWithoutTotalHasNoOlderPages()
    {
        Json messages = Json::array({messageJson("m1", "user", "hi", Timestamp::now())});
        m_env.openConversation(messages);
        QCOMPARE(m_env.chat->messages().size(), 1);
        QVERIFY(!m_env.chat->hasMoreMessages());
    }

    void failedLoads_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("gone conversation is told apart")
            << 404 << QByteArray("{}") << "session_not_found";
        QTest::newRow("server failure reads as no conversation")
            << 500 << QByteArray("{}") << kLoadFailed;
        QTest::newRow("no conversation in the reply") << 200 << QByteArray("{}") << kLoadFailed;
        QTest::newRow("malformed JSON") << 200 << QByteArray("{\"id\":") << kLoadFailed;
        QTest::newRow("conversation without messages")
            << 200 << QByteArray("{\"id\":\"c-1\",\"title\":\"t\"}") << kLoadFailed;
    }

    void failedLoads()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        auto& chat = *m_env.chat;
        m_env.openConversation(Json::array({messageJson("m1", "user", "kept", Timestamp::now())}));
        m_env.fake().on("GET", QStringLiteral("/conversations/c-1"),
                        FakeService::Reply::bytes(body, status, "application/json"));
        TestAwait::awaitTask(chat.loadMessages());
        QCOMPARE(chat.error(), std::optional(error));
        QCOMPARE(contents(chat.messages()), QStringList{QStringLiteral("kept")});
        QVERIFY(!chat.isLoading());
        QVERIFY(m_env.fixture().m_toasts.isEmpty());
    }

    void pendingInterrupts_data()
    {
        QTest::addColumn<qint64>("ageMinutes");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("messageType");
        QTest::newRow("older than an hour expires")
            << qint64(61) << QStringLiteral("⏰ This action has expired (no response within 1 hour)")
            << QStringLiteral("interrupt");
        QTest::newRow("recent stays live")
            << qint64(59) << QStringLiteral("Approve?") << QStringLiteral("interrupt");
    }

    void pendingInterrupts()
    {
        QFETCH(qint64, ageMinutes);
        QFETCH(QString, content);
        QFETCH(QString, messageType);
        TestClock& clock = m_env.fixture().clock();
        const Timestamp created =
            Timestamp::fromMicrosSinceEpoch(clock.nowMicros() - ageMinutes * 60'000'000, true);
        Json message = messageJson(
            "m1", "assistant", "Approve?", created,
            Json{{"type", "interrupt"}, {"interruptStatus", "PENDING"}, {"interruptId", "int-1"}});
        message["type"] = "interrupt";
        m_env.openConversation(Json::array({message}));
        const Message loaded = m_env.chat->messages().at(0);
        QCOMPARE(loaded.content(), content);
        QCOMPARE(loaded.messageType(), std::optional(messageType));
        QCOMPARE(loaded.interruptId(), std::optional(QStringLiteral("int-1")));
    }

    void anAnswerStaysVisibleUntilTheServerSettlesIt()
    {
        auto& chat = *m_env.chat;
        const auto script = [&](const char* status) {
            Json message = messageJson(
                "m1", "assistant", "Approve?", Timestamp::now(),
                Json{{"type", "interrupt"}, {"interruptStatus", status}, {"interruptId", "int-1"}});
            m_env.serveConversation(Json::array({message}));
        };
        const auto status = [&] {
            return QString::fromStdString(
                chat.messages().at(0).metadata()->json().at("interruptStatus").get<std::string>());
        };
        script("PENDING");
        TestAwait::awaitTask(chat.initializeConversation(QStringLiteral("c-1")));
        chat.setPendingResolution(
            QStringLiteral("int-1"),
            JsonObject(Json{{"interruptStatus", "RESOLVED"}, {"resolution", "approved"}}));
        TestAwait::awaitTask(chat.loadMessages());
        QCOMPARE(status(), QStringLiteral("RESOLVED"));

        script("EXPIRED");
        TestAwait::awaitTask(chat.loadMessages());
        QCOMPARE(status(), QStringLiteral("EXPIRED"));
        // Settled on the server: the local answer is forgotten.
        script("PENDING");
        TestAwait::awaitTask(chat.loadMessages());
        QCOMPARE(status(), QStringLiteral("PENDING"));
    }

    void broadcastOrdering_data()
    {
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("progress moves below the acknowledgements after it")
            << QStringList{"broadcast", "ack1", "ack2"} << QStringList{"ack1", "ack2", "broadcast"};
        QTest::newRow("a user message stops the move")
            << QStringList{"broadcast", "user", "ack1"} << QStringList{"broadcast", "user", "ack1"};
        QTest::newRow("an interrupt is no acknowledgement")
            << QStringList{"broadcast", "interrupt"} << QStringList{"broadcast", "interrupt"};
        QTest::newRow("progress marked by its source")
            << QStringList{"service", "ack1"} << QStringList{"ack1", "service"};
    }

    void broadcastOrdering()
    {
        QFETCH(QStringList, kinds);
        QFETCH(QStringList, expected);
        QList<Message> list;
        for (const auto& kind : kinds) {
            if (kind == QLatin1String("broadcast")) {
                list.append(local(kind, MessageDirection::Inbound,
                                  Json{{"role", "assistant"}, {"broadcastProgress", true}}));
            } else if (kind == QLatin1String("service")) {
                list.append(
                    local(kind, MessageDirection::Inbound, Json{{"source", "broadcast_service"}}));
            } else if (kind == QLatin1String("user")) {
                list.append(local(kind, MessageDirection::Outbound, Json::object()));
            } else if (kind == QLatin1String("interrupt")) {
                list.append(local(kind, MessageDirection::Inbound, Json{{"type", "interrupt"}}));
            } else {
                list.append(local(kind, MessageDirection::Inbound, Json::object()));
            }
        }
        QStringList ids;
        for (const auto& message : ChatController::applyBroadcastOrdering(list)) {
            ids.append(message.id());
        }
        QCOMPARE(ids, expected);
    }

    void disposedServiceNeverNotifies()
    {
        auto& chat = *m_env.chat;
        m_env.fake().on(
            "GET", QStringLiteral("/conversations/c-1"),
            FakeService::Reply::json(conversationJson("c-1", Json::array())).withDelay(100ms));
        QSignalSpy spy(&chat, &ChatController::changed);
        chat.dispose();
        chat.notifyListeners();
        TestAwait::awaitTask(chat.initializeConversation(QStringLiteral("c-1")));
        QCOMPARE(spy.count(), 0);
    }

    void newChatForgetsTheConversation()
    {
        auto& chat = *m_env.chat;
        m_env.openConversation(Json::array({messageJson("m1", "user", "hi", Timestamp::now())}));
        chat.initializeNewChat();
        QVERIFY(!chat.conversationId());
        QVERIFY(chat.messages().isEmpty());
        QVERIFY(!chat.error());
    }

private:
    Env m_env;
};

KELD_TEST(TestChatControllerLoading);
#include "tst_chat_controller_loading.moc"
