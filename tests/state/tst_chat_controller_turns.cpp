#include "state/chat_test_support.h"
#include "support/loopback_service_host.h"
#include "support/message_capture.h"
#include "support/test_registry.h"

#include "services/app_wide/entity_refresh_bus.h"
#include "services/app_wide/new_conversation_notifier.h"
#include "services/app_wide/service_locator.h"
#include "services/rest/auth/auth_service.h"
#include "services/stores/preferences_store.h"

#include <QSignalSpy>
#include <QTest>

using namespace ChatTestSupport;

namespace {

const QString kChatControllerTurnsRespond = QStringLiteral("/conversation/respond");
const QString kSendFailed = QStringLiteral("I couldn't send your message. Please try again.");
const QString kReplyBroken =
    QStringLiteral("I couldn't finish my reply: the connection broke off. Please try again.");

Attachment attachment(UploadStatus status, std::optional<QString> url)
{
    return Attachment({.id = QStringLiteral("a1"),
                       .url = std::move(url),
                       .fileName = QStringLiteral("plan.pdf"),
                       .mimeType = QStringLiteral("application/pdf"),
                       .size = 10,
                       .uploadStatus = status});
}

QStringList keysOf(const Json& object)
{
    QStringList keys;
    for (const auto& [key, value] : object.items()) {
        keys.append(QString::fromStdString(key));
    }
    return keys;
}

Json token(const char* text, bool synthesis)
{
    return Json{{"text", text}, {"metadata", {{"type", "llm_token"}, {"isSynthesis", synthesis}}}};
}

QString metaText(const Message& message, const char* key)
{
    const Json* value = message.metadata() ? message.metadata()->find(key) : nullptr;
    return value ? QString::fromStdString(value->dump()) : QString();
}

} // namespace

class TestChatControllerTurns final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_env.setUp()); }
    void cleanup() { m_env.tearDown(); }

    void refusals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("upload");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("blank text alone is refused") << "   " << -1 << false;
        QTest::newRow("blank text with an uploaded file is sent")
            << "" << int(UploadStatus::Success) << true;
        QTest::newRow("blank text with a file still uploading is refused")
            << "" << int(UploadStatus::Uploading) << false;
    }

    void refusals()
    {
        QFETCH(QString, text);
        QFETCH(int, upload);
        QFETCH(bool, accepted);
        m_env.fake().on("POST", kChatControllerTurnsRespond, streamOf({token("ok", true)}));
        ChatTurnOptions options;
        if (upload >= 0) {
            options.attachments.append(
                attachment(UploadStatus(upload), QStringLiteral("https://files/a1")));
        }
        QCOMPARE(TestAwait::awaitTask(m_env.chat->sendMessage(text, options)), accepted);
        if (!accepted) {
            QVERIFY(m_env.chat->messages().isEmpty());
            QCOMPARE(m_env.fake().count("POST", kChatControllerTurnsRespond), 0);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!m_env.chat->isStreaming(), 3000);
        QCOMPARE(m_env.turnBody().at("attachments").dump(),
                 Json::array({options.attachments.at(0).toJson()}).dump());
    }

    void firstTurnCarriesTheSnapshotAndLaterTurnsTheId()
    {
        auto& chat = *m_env.chat;
        QSignalSpy announced(&ChatService::newConversationNotifier(),
                             &NewConversationNotifier::changed);
        m_env.fake().on(
            "POST", kChatControllerTurnsRespond,
            streamOf(
                {Json{{"type", "meta"}, {"conversationId", "c-9"}, {"userMessageId", "u-msg-1"}},
                 token("Hello", true)}));
        const ScreenSnapshot snapshot({.source = QStringLiteral("tasks.list"),
                                       .capturedAt = QStringLiteral("2024-01-01T00:00:00Z")});
        QVERIFY(TestAwait::awaitTask(
            chat.sendMessage(QStringLiteral("  Plan my week "), {.screenSnapshot = snapshot})));
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 3000);

        const auto first = m_env.fake().requestsTo("POST", kChatControllerTurnsRespond).at(0);
        QVERIFY(!first.hasHeader("x-conversation-id"));
        QCOMPARE(first.header("Authorization"), QByteArray("Bearer tok-chat"));
        QCOMPARE(first.header("Accept"), QByteArray("text/event-stream"));
        QVERIFY(!first.hasHeader("x-client-type"));
        const Json body = first.json();
        QCOMPARE(body.at("command").get<std::string>(), std::string("Plan my week"));
        QVERIFY(body.at("conversationId").is_null());
        QCOMPARE(body.at("screenSnapshot").dump(), snapshot.toJson().dump());
        QCOMPARE(body.at("history").dump(),
                 std::string("[{\"role\":\"user\",\"content\":\"Plan my week\"}]"));

        QCOMPARE(chat.conversationId(), std::optional(QStringLiteral("c-9")));
        QCOMPARE(ChatService::newConversationNotifier().value(),
                 std::optional(QStringLiteral("c-9")));
        QCOMPARE(announced.count(), 1);
        QCOMPARE(chat.messages().at(0).id(), QStringLiteral("u-msg-1"));
        QCOMPARE(chat.messages().at(0).status(), Status::Active);
        QCOMPARE(contents(chat.messages()), (QStringList{"Plan my week", "Hello"}));

        QVERIFY(TestAwait::awaitTask(
            chat.sendMessage(QStringLiteral("And next week"), {.screenSnapshot = snapshot})));
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 3000);
        const auto second = m_env.fake().requestsTo("POST", kChatControllerTurnsRespond).at(1);
        QCOMPARE(second.header("x-conversation-id"), QByteArray("c-9"));
        const Json later = second.json();
        QCOMPARE(later.at("conversationId").get<std::string>(), std::string("c-9"));
        QVERIFY(!later.contains("screenSnapshot"));
        QCOMPARE(later.at("history").size(), std::size_t(3));
    }

    void theBodyKeepsItsKeyOrderAndTheLogOnlyItsShape()
    {
        auto& chat = *m_env.chat;
        m_env.fake().on("POST", kChatControllerTurnsRespond, streamOf({token("ok", true)}));
        const ScreenSnapshot snapshot({.source = QStringLiteral("tasks.list"),
                                       .capturedAt = QStringLiteral("2024-01-01T00:00:00Z")});
        ChatTurnOptions options{
            .attachments = {attachment(UploadStatus::Success,
                                       QStringLiteral("https://files.test/a1?sig=SECRET-SIG"))},
            .screenSnapshot = snapshot,
            .activeArtifactId = QStringLiteral("art-1"),
            .activeArtifactFingerprint = QStringLiteral("fp")};
        MessageCapture capture;
        QVERIFY(TestAwait::awaitTask(chat.sendMessage(QStringLiteral("my private plan"), options)));
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 3000);

        QCOMPARE(keysOf(m_env.turnBody()),
                 (QStringList{"history", "command", "conversationId", "screenSnapshot",
                              "attachments", "activeArtifactId", "fingerprint"}));
        const QStringList posts =
            LoopbackTest::linesStartingWith(capture.lines, QStringLiteral("[ChatService] POST "));
        QCOMPARE(posts.size(), 1);
        QVERIFY(posts.at(0).endsWith(
            QStringLiteral("/conversation/respond body: {history(1), command(15 bytes), "
                           "conversationId(null), screenSnapshot(%1), attachments(1), "
                           "activeArtifactId(5 bytes), fingerprint(2 bytes)}")
                .arg(snapshot.toJson().size())));
        const QString logged = capture.lines.join(u'\n');
        QVERIFY(!logged.contains(QStringLiteral("my private plan")));
        QVERIFY(!logged.contains(QStringLiteral("SECRET-SIG")));
        QVERIFY(logged.contains(QStringLiteral(" url=https://files.test/a1 uploaded=true")));
    }

    void framing_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QString>("content");
        QTest::newRow("a line cut inside a UTF-8 sequence is dispatched once")
            << QList<QByteArray>{QByteArray("data: {\"text\":\"caf\xC3"),
                                 QByteArray("\xA9 ok\"}\n")}
            << QString::fromUtf8("caf\xC3\xA9 ok");
        QTest::newRow("CRLF, event and message lines, data and message prefixes")
            << QList<QByteArray>{QByteArray("event: message\r\ndata: {\"text\":\"Hi\"}\r\n\r\n"),
                                 QByteArray("message\r\nmessage{\"text\":\"!\"}\r\n")}
            << QStringLiteral("Hi!");
    }

    void framing()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QString, content);
        auto& chat = *m_env.chat;
        QList<FakeService::Chunk> pieces;
        for (const auto& chunk : chunks) {
            pieces.append({chunk, 30ms});
        }
        pieces.append({QByteArray("data: [DONE]\n")});
        m_env.fake().on("POST", kChatControllerTurnsRespond,
                        FakeService::Reply::stream(pieces, 200, "text/event-stream"));
        QVERIFY(TestAwait::awaitTask(chat.sendMessage(QStringLiteral("go"))));
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 3000);
        QCOMPARE(chat.messages().last().content(), content);
        QVERIFY(!chat.error());
    }

    void aSecondTurnWhileStreamingIsRefused()
    {
        auto& chat = *m_env.chat;
        m_env.fake().on("POST", kChatControllerTurnsRespond,
                        FakeService::Reply::stream(
                            {{sse(token("Hi", true))}, {QByteArray("data: [DONE]\n"), 400ms}}, 200,
                            "text/event-stream"));
        QVERIFY(TestAwait::awaitTask(chat.sendMessage(QStringLiteral("one"))));
        const QStringList before = contents(chat.messages());
        QVERIFY(!TestAwait::awaitTask(chat.sendMessage(QStringLiteral("two"))));
        QCOMPARE(contents(chat.messages()), before);
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 3000);
        QCOMPARE(m_env.fake().count("POST", kChatControllerTurnsRespond), 1);
    }

    void aRefusedTurnIsRemovedAndRetriedAsSent()
    {
        auto& chat = *m_env.chat;
        m_env.fake().on("POST", kChatControllerTurnsRespond,
                        FakeService::Reply::bytes("boom", 500));
        ChatTurnOptions options{
            .attachments = {attachment(UploadStatus::Success, QStringLiteral("https://f/1"))},
            .activeArtifactId = QStringLiteral("art-1"),
            .activeArtifactFingerprint = QStringLiteral("fp")};
        MessageCapture capture;
        QVERIFY(!TestAwait::awaitTask(chat.sendMessage(QStringLiteral(" draft "), options)));
        QVERIFY(chat.messages().isEmpty());
        // The user reads a plain sentence; the status and the body go to the log.
        QCOMPARE(chat.error(), std::optional(kSendFailed));
        QCOMPARE(LoopbackTest::linesStartingWith(
                     capture.lines, QStringLiteral("[ChatService] Error sending streamed message: "
                                                   "Failed to stream response: 500, body: boom")),
                 QStringList{QStringLiteral("[ChatService] Error sending streamed message: Failed "
                                            "to stream response: 500, body: boom")});
        QVERIFY(!chat.isSending());
        QVERIFY(!chat.isStreaming());

        m_env.fake().on("POST", kChatControllerTurnsRespond, streamOf({token("Done", true)}));
        TestAwait::awaitTask(chat.retry());
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 3000);
        QCOMPARE(m_env.turnBody(1).dump(), m_env.turnBody(0).dump());
        QCOMPARE(m_env.turnBody(1).at("fingerprint").get<std::string>(), std::string("fp"));
        QCOMPARE(contents(chat.messages()), (QStringList{"draft", "Done"}));
        QVERIFY(!chat.error());
    }

    void anUnreachableServiceFailsTheTurn()
    {
        auto& chat = *m_env.chat;
        m_env.fake().on("POST", kChatControllerTurnsRespond, FakeService::Reply::dropped());
        QVERIFY(!TestAwait::awaitTask(chat.sendMessage(QStringLiteral("hello"))));
        QCOMPARE(chat.error(), std::optional(kSendFailed));
        QVERIFY(chat.messages().isEmpty());
    }

    void closingTheChatWhileATurnStartsEndsTheTurn()
    {
        m_env.fake().on("POST", kChatControllerTurnsRespond,
                        streamOf({token("late", true)}).withDelay(200ms));
        auto turn = m_env.chat->sendMessage(QStringLiteral("hello"));
        QTRY_COMPARE_WITH_TIMEOUT(m_env.fake().count("POST", kChatControllerTurnsRespond), 1, 3000);
        m_env.chat.reset();
        QVERIFY(!TestAwait::awaitTask(std::move(turn), std::chrono::seconds(3)));
    }

    void replyEvents_data()
    {
        QTest::addColumn<QList<Json>>("events");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("error");

        QTest::newRow("bare texts join without a separator")
            << QList<Json>{Json{{"text", "Hel"}}, Json{{"text", "lo"}}} << "Hello"
            << "";
        QTest::newRow("a final text does not replace synthesised content")
            << QList<Json>{token("Streamed", true), Json{{"type", "message"}, {"text", "Final"}}}
            << "Streamed"
            << "";
        QTest::newRow("a final text fills an empty reply")
            << QList<Json>{Json{{"metadata", {{"type", "message"}}}, {"text", "Final"}}} << "Final"
            << "";
        QTest::newRow("blank error message gives the fixed text")
            << QList<Json>{token("Part", true),
                           Json{{"metadata", {{"type", "error"}, {"message", "   "}}}},
                           token("after the end", true)}
            << "Something went wrong. Please try again."
            << "";
        QTest::newRow("content reset empties the reply before new tokens")
            << QList<Json>{token("Wrong", true), Json{{"metadata", {{"type", "content_reset"}}}},
                           token("Right", true)}
            << "Right"
            << "";
        QTest::newRow("an unrecognised event's error ends the turn")
            << QList<Json>{token("Part", true), Json{{"error", "quota exceeded"}}} << "Part"
            << "quota exceeded";
        QTest::newRow("an event of unexpected shape is skipped, the stream goes on")
            << QList<Json>{Json{{"type", "message"},
                                {"metadata", {{"artifacts", {1, {{"boundAt", 5}}}}}}},
                           token("still here", true)}
            << "still here"
            << "";
    }

    void replyEvents()
    {
        QFETCH(QList<Json>, events);
        QFETCH(QString, content);
        QFETCH(QString, error);
        auto& chat = *m_env.chat;
        m_env.fake().on("POST", kChatControllerTurnsRespond, streamOf(events));
        QVERIFY(TestAwait::awaitTask(chat.sendMessage(QStringLiteral("go"))));
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 3000);
        QCOMPARE(chat.messages().last().content(), content);
        QCOMPARE(chat.messages().last().status(), Status::Active);
        QCOMPARE(chat.error().value_or(QString()), error);
        QVERIFY(!chat.workflowStatus());
    }

    void anInterruptTakesTheReplysPlace()
    {
        auto& chat = *m_env.chat;
        m_env.fake().on(
            "POST", kChatControllerTurnsRespond,
            streamOf({Json{{"text", "Why"}, {"metadata", {{"type", "reasoning_token"}}}},
                      Json{{"type", "interrupt"},
                           {"text", "Approve the plan?"},
                           {"metadata",
                            {{"type", "status"},
                             {"data",
                              {{"payloadKind", "goal-proposal-v1"},
                               {"interruptId", "int-7"},
                               {"payload", {{"name", "Grow"}}},
                               {"headline", 5}}}}}}}));
        QVERIFY(TestAwait::awaitTask(chat.sendMessage(QStringLiteral("go"))));
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 3000);
        QCOMPARE(chat.messages().size(), 2);
        const Message interrupt = chat.messages().last();
        QVERIFY(interrupt.id().startsWith(QStringLiteral("interrupt-")));
        QCOMPARE(interrupt.messageType(), std::optional(QStringLiteral("interrupt")));
        QCOMPARE(interrupt.interruptId(), std::optional(QStringLiteral("int-7")));
        QCOMPARE(interrupt.content(), QStringLiteral("Approve the plan?"));
        QCOMPARE(metaText(interrupt, "payloadKind"), QStringLiteral("\"goal-proposal-v1\""));
        QCOMPARE(metaText(interrupt, "payload"), QStringLiteral("{\"name\":\"Grow\"}"));
        QCOMPARE(metaText(interrupt, "headline"), QString());
        QVERIFY(!metaText(interrupt, "thinkingSegments").isEmpty());

        // The next turn supersedes it.
        m_env.fake().on("POST", kChatControllerTurnsRespond, streamOf({token("ok", true)}));
        QVERIFY(TestAwait::awaitTask(chat.sendMessage(QStringLiteral("no, wait"))));
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 3000);
        QCOMPARE(metaText(chat.messages().at(1), "interruptStatus"), QStringLiteral("\"EXPIRED\""));
        QCOMPARE(metaText(chat.messages().at(1), "resolution"),
                 QStringLiteral("\"superseded_by_new_message\""));
    }

    void entityChanges_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("goals");
        QTest::addColumn<qint64>("subjects");
        QTest::newRow("subjects announced") << "subject" << qint64(0) << qint64(1);
        QTest::newRow("goals announced") << "goal" << qint64(1) << qint64(0);
        QTest::newRow("other kinds only logged") << "invoice" << qint64(0) << qint64(0);
    }

    void entityChanges()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, goals);
        QFETCH(qint64, subjects);
        auto& bus = EntityRefreshBus::instance();
        const qint64 goalsBefore = bus.goalsVersion();
        const qint64 subjectsBefore = bus.subjectsVersion();
        m_env.fake().on("POST", kChatControllerTurnsRespond,
                        streamOf({Json{{"type", "entity_changed"},
                                       {"entityKind", kind.toStdString()},
                                       {"entityIds", {"s1"}}},
                                  token("ok", true)}));
        QVERIFY(TestAwait::awaitTask(m_env.chat->sendMessage(QStringLiteral("go"))));
        QTRY_VERIFY_WITH_TIMEOUT(!m_env.chat->isStreaming(), 3000);
        QCOMPARE(bus.goalsVersion() - goalsBefore, goals);
        QCOMPARE(bus.subjectsVersion() - subjectsBefore, subjects);
    }

    void artifactsAreListedAndAnnouncedOncePerTurn()
    {
        auto& chat = *m_env.chat;
        const Json a1{{"artifactId", "a1"}, {"kind", "pdf"}, {"fileName", "one.pdf"}};
        const Json a2{{"artifactId", "a2"}, {"kind", "csv"}, {"fileName", "two.csv"}};
        QList<QStringList> announced;
        connect(&chat, &ChatController::artifactsArrived, this,
                [&](const QList<BoundArtifact>& list) {
                    QStringList ids;
                    for (const auto& artifact : list) {
                        ids.append(artifact.artifactId());
                    }
                    announced.append(ids);
                });
        m_env.fake().on("POST", kChatControllerTurnsRespond,
                        streamOf({Json{{"metadata", {{"type", "artifacts"}}}, {"artifacts", {a1}}},
                                  Json{{"type", "message"},
                                       {"text", "Made two"},
                                       {"metadata", {{"artifacts", {a1, a2}}}}}}));
        QVERIFY(TestAwait::awaitTask(chat.sendMessage(QStringLiteral("make files"))));
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 3000);
        QCOMPARE(announced, (QList<QStringList>{{"a1"}, {"a2"}}));
        QStringList listed;
        for (const auto& artifact : chat.messages().last().artifacts()) {
            listed.append(artifact.artifactId());
        }
        QCOMPARE(listed, (QStringList{"a1", "a2"}));
    }

    void preOpenSignals_data()
    {
        QTest::addColumn<QList<Json>>("events");
        QTest::addColumn<QStringList>("signals");
        const auto tool = [](const char* name, const char* status, const char* file) {
            return Json{{"metadata",
                         {{"type", "tool_execution"},
                          {"data",
                           {{"toolName", name},
                            {"status", status},
                            {"args", {{"fileName", file}, {"kind", "docx"}}}}}}}};
        };
        QTest::newRow("one signal per file name and turn")
            << QList<Json>{tool("create_artifact", "executing", "a.docx"),
                           tool("create_artifact", "executing", "a.docx"),
                           tool("edit_image", "executing", "b.png")}
            << QStringList{"a.docx", "b.png"};
        QTest::newRow("a finished tool raises none")
            << QList<Json>{tool("generate_image", "completed", "c.png")} << QStringList{};
        QTest::newRow("other tools raise none")
            << QList<Json>{tool("web_search", "executing", "d.docx")} << QStringList{};
    }

    void preOpenSignals()
    {
        QFETCH(QList<Json>, events);
        QFETCH(QStringList, signals);
        auto& chat = *m_env.chat;
        QStringList seen;
        connect(&chat, &ChatController::artifactPreOpenChanged, this,
                [&](const std::optional<ArtifactPreOpenSignal>& signal) {
                    seen.append(signal ? signal->fileName : QStringLiteral("none"));
                });
        // A reply with steps but neither text nor reasoning is dropped at its end.
        m_env.fake().on("POST", kChatControllerTurnsRespond,
                        streamOf(events + QList<Json>{token("made", true)}));
        QVERIFY(TestAwait::awaitTask(chat.sendMessage(QStringLiteral("go"))));
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 3000);
        QCOMPARE(seen, signals);
        QCOMPARE(chat.messages().last().thinkingRounds().at(0).steps().size(), events.size());
    }

    void reasoningNotificationsAreThrottled()
    {
        auto& chat = *m_env.chat;
        QByteArray burst;
        for (int i = 0; i < 40; ++i) {
            burst += sse(token("t", false));
        }
        m_env.fake().on(
            "POST", kChatControllerTurnsRespond,
            FakeService::Reply::stream({{burst, 50ms}, {QByteArray("data: [DONE]\n"), 400ms}}, 200,
                                       "text/event-stream"));
        int duringBurst = 0;
        connect(&chat, &ChatController::changed, this, [&] {
            const auto messages = chat.messages();
            if (!messages.isEmpty() && messages.last().reasoning() &&
                messages.last().status() == Status::Pending) {
                ++duringBurst;
            }
        });
        QVERIFY(TestAwait::awaitTask(chat.sendMessage(QStringLiteral("think"))));
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 3000);
        QCOMPARE(duringBurst, 2);
        QCOMPARE(chat.messages().last().reasoning()->count(QLatin1Char('t')), 40);
    }

    void stopping_data()
    {
        QTest::addColumn<bool>("withText");
        QTest::newRow("before any text the placeholder goes") << false;
        QTest::newRow("after some text the reply stays, marked") << true;
    }

    void stopping()
    {
        QFETCH(bool, withText);
        auto& chat = *m_env.chat;
        QList<FakeService::Chunk> chunks{{sse(Json{{"type", "meta"}, {"conversationId", "c-5"}})}};
        if (withText) {
            chunks.append({sse(token("Partial", true))});
        }
        chunks.append({sse(token(" never", true)), 5000ms});
        m_env.fake().on("POST", kChatControllerTurnsRespond,
                        FakeService::Reply::stream(chunks, 200, "text/event-stream"));
        m_env.fake().on("POST", QStringLiteral("/conversation/stop"),
                        FakeService::Reply::json(Json::object()));
        QVERIFY(TestAwait::awaitTask(chat.sendMessage(QStringLiteral("go"))));
        QTRY_COMPARE_WITH_TIMEOUT(chat.conversationId(), std::optional(QStringLiteral("c-5")),
                                  3000);
        if (withText) {
            QTRY_COMPARE_WITH_TIMEOUT(chat.messages().last().content(), QStringLiteral("Partial"),
                                      3000);
        }
        TestAwait::awaitTask(chat.stopGeneration());
        QSignalSpy afterStop(&chat, &ChatController::changed);
        QVERIFY(!chat.isStreaming());
        QVERIFY(!chat.error());
        QCOMPARE(chat.messages().size(), withText ? 2 : 1);
        if (withText) {
            QCOMPARE(metaText(chat.messages().last(), "stoppedByUser"), QStringLiteral("true"));
            QCOMPARE(chat.messages().last().status(), Status::Active);
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_env.fake().count("POST", QStringLiteral("/conversation/stop")),
                                  1, 3000);
        const auto stop =
            m_env.fake().requestsTo("POST", QStringLiteral("/conversation/stop")).at(0);
        QCOMPARE(stop.json().dump(), std::string("{\"conversationId\":\"c-5\"}"));
        QCOMPARE(stop.header("Authorization"), QByteArray("Bearer tok-chat"));
        // The cut stream reports nothing: no error, no change.
        QVERIFY(!chat.error());
        QCOMPARE(afterStop.count(), 0);
    }

    void brokenStreams_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<bool>("cut");
        // Qt does not always tell a chunked body cut short from its end; either way nothing that
        // arrived is lost.
        QTest::newRow("connection cut mid-reply") << QByteArray() << true;
        QTest::newRow("bytes that are not UTF-8")
            << QByteArray("data: {\"text\":\"\xff\xfe\"}\n") << false;
    }

    void brokenStreams()
    {
        QFETCH(QByteArray, tail);
        QFETCH(bool, cut);
        auto& chat = *m_env.chat;
        QList<FakeService::Chunk> chunks{{sse(token("Kept", true))}};
        if (!tail.isEmpty()) {
            chunks.append({tail, 100ms});
        }
        auto reply = FakeService::Reply::stream(chunks, 200, "text/event-stream");
        if (cut) {
            reply.withCut(FakeService::Cut::midBody);
        }
        m_env.fake().on("POST", kChatControllerTurnsRespond, reply);
        QVERIFY(TestAwait::awaitTask(chat.sendMessage(QStringLiteral("go"))));
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 3000);
        if (!cut || chat.error()) {
            QCOMPARE(chat.error(), std::optional(kReplyBroken));
        }
        QCOMPARE(contents(chat.messages()), (QStringList{"go", "Kept"}));
        QCOMPARE(chat.messages().last().status(), Status::Active);
    }

    void editing_data()
    {
        QTest::addColumn<QString>("messageId");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("the edited turn and all after it go") << "u2" << QStringList{"q1", "a1"};
        QTest::newRow("an unknown id cuts at the server's boundary") << "gone" << QStringList{"q1"};
    }

    void editing()
    {
        QFETCH(QString, messageId);
        QFETCH(QStringList, kept);
        auto& chat = *m_env.chat;
        TestClock& clock = m_env.fixture().clock();
        const auto at = [&](int minute) {
            return Timestamp::fromMicrosSinceEpoch(clock.nowMicros() + minute * 60'000'000LL, true);
        };
        Json messages = Json::array(
            {messageJson("u1", "user", "q1", at(1)), messageJson("r1", "assistant", "a1", at(2)),
             messageJson("u2", "user", "q2", at(3)), messageJson("r2", "assistant", "a2", at(4))});
        m_env.fake().on(
            "POST", QStringLiteral("/conversations/c-1/messages/*"),
            FakeService::Reply::json(Json{{"truncatedCount", 3},
                                          {"boundaryCreatedAt", at(2).toIso8601().toStdString()}}));
        m_env.fake().on("POST", kChatControllerTurnsRespond, streamOf({token("new answer", true)}));
        m_env.openConversation(messages);

        QList<QStringList> seen;
        connect(&chat, &ChatController::changed, this,
                [&] { seen.append(contents(chat.messages())); });
        QVERIFY(TestAwait::awaitTask(chat.editAndResume(messageId, QStringLiteral(" q2 edited "))));
        QVERIFY(seen.contains(kept));
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 3000);
        QCOMPARE(contents(chat.messages()), (kept + QStringList{"q2 edited", "new answer"}));
        QCOMPARE(m_env.fake().count("POST", QStringLiteral("/conversations/c-1/messages/") +
                                                messageId + QStringLiteral("/truncate")),
                 1);
    }

    void editingFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("the service's refusal is shown")
            << 422 << QByteArray("{\"error\":\"Too old to edit\"}") << "Too old to edit";
        QTest::newRow("an odd reply shape gives the fixed text")
            << 200 << QByteArray("{\"ok\":true}")
            << "Unexpected response shape from truncate endpoint";
    }

    void editingFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        auto& chat = *m_env.chat;
        m_env.fake().on("POST", QStringLiteral("/conversations/c-1/messages/*"),
                        FakeService::Reply::bytes(body, status, "application/json"));
        m_env.openConversation(Json::array({messageJson("u1", "user", "q1", Timestamp::now())}));
        QVERIFY(
            !TestAwait::awaitTask(chat.editAndResume(QStringLiteral("u1"), QStringLiteral("new"))));
        QCOMPARE(chat.error(), std::optional(error));
        QCOMPARE(contents(chat.messages()), QStringList{"q1"});
        QVERIFY(!chat.isSending());
        QCOMPARE(m_env.fake().count("POST", kChatControllerTurnsRespond), 0);
    }

    void editingWhileStreamingIsRefused()
    {
        auto& chat = *m_env.chat;
        m_env.fake().on(
            "POST", kChatControllerTurnsRespond,
            FakeService::Reply::stream({{sse(Json{{"type", "meta"}, {"conversationId", "c-1"}})},
                                        {QByteArray("data: [DONE]\n"), 400ms}},
                                       200, "text/event-stream"));
        QVERIFY(TestAwait::awaitTask(chat.sendMessage(QStringLiteral("go"))));
        QTRY_VERIFY_WITH_TIMEOUT(chat.conversationId().has_value(), 3000);
        QVERIFY(
            !TestAwait::awaitTask(chat.editAndResume(QStringLiteral("u1"), QStringLiteral("new"))));
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 3000);
        QCOMPARE(
            m_env.fake().count("POST", QStringLiteral("/conversations/c-1/messages/u1/truncate")),
            0);
    }

    void delegationHeaders_data()
    {
        QTest::addColumn<QString>("leader");
        QTest::addColumn<QByteArray>("effected");
        QTest::newRow("acting for another leader") << "lead-2" << QByteArray("lead-2");
        QTest::newRow("a leader outside the memberships sends none") << "lead-3" << QByteArray();
        QTest::newRow("own workspace sends none") << "u-1" << QByteArray();
        QTest::newRow("no leader chosen sends none") << "" << QByteArray();
    }

    void delegationHeaders()
    {
        QFETCH(QString, leader);
        QFETCH(QByteArray, effected);
        auto& auth = ServiceLocator::instance().authService();
        m_env.fake().on(
            "GET", QStringLiteral("/auth/me"),
            FakeService::Reply::json(
                Json{{"status", "success"},
                     {"data",
                      {{"userId", "u-1"},
                       {"teamMemberships", {{{"leaderId", "lead-2"}, {"leaderName", "Lee"}}}}}}}));
        QVERIFY(TestAwait::awaitTask(auth.fetchSessionContext()).has_value());
        PreferencesStore::instance().setString(QStringLiteral("lastLeaderId"), leader);
        const auto headers = TestAwait::awaitTask(ChatService::authHeaders());
        auth.clearCachedSessionContext();
        QByteArray seenEffected;
        QByteArray seenEffector;
        for (const auto& [name, value] : headers) {
            if (name == "X-Morvesta-Effected-Id") {
                seenEffected = value;
            } else if (name == "X-Morvesta-Effector-Id") {
                seenEffector = value;
            }
        }
        QCOMPARE(seenEffected, effected);
        QCOMPARE(seenEffector, effected.isEmpty() ? QByteArray() : QByteArray("u-1"));
    }

private:
    Env m_env;
};

KELD_TEST(TestChatControllerTurns);
#include "tst_chat_controller_turns.moc"
