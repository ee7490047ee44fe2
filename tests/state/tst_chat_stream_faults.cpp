#include "state/chat_test_support.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "models/attachment.h"

#include <QTest>

using namespace ChatTestSupport;
using Cut = FakeService::Cut;
using Reply = FakeService::Reply;

namespace {

const QString kChatStreamFaultsRespond = QStringLiteral("/conversation/respond");
const QString kChatStreamFaultsSendFailed =
    QStringLiteral("I couldn't send your message. Please try again.");
const QString kChatStreamFaultsReplyBroken =
    QStringLiteral("I couldn't finish my reply: the connection broke off. Please try again.");
const QString kTyped = QStringLiteral("Plan my week around the launch");

// Multi-byte text on purpose: a cut may fall inside a UTF-8 sequence.
const QStringList kTokens = {QStringLiteral("Hello"), QString::fromUtf8(" w\xC3\xB6rld"),
                             QString::fromUtf8(" \xE2\x9C\x93 checked"),
                             QString::fromUtf8(" \xF0\x9F\x9A\x80 next"), QStringLiteral(" end.")};

Json token(const QString& text)
{
    return Json{{"text", text.toStdString()},
                {"metadata", {{"type", "llm_token"}, {"isSynthesis", true}}}};
}

// One chunk per event, then the end marker.
QList<FakeService::Chunk> replyChunks(const QStringList& tokens)
{
    QList<FakeService::Chunk> chunks;
    for (const auto& text : tokens) {
        chunks.append({sse(token(text))});
    }
    chunks.append({QByteArray("data: [DONE]\n")});
    return chunks;
}

// Where each token's event ends in the body.
QList<qsizetype> eventEnds(const QStringList& tokens)
{
    QList<qsizetype> ends;
    qsizetype at = 0;
    for (const auto& text : tokens) {
        at += sse(token(text)).size();
        ends.append(at);
    }
    return ends;
}

// The text a reader must see when the body stops after `cut` bytes: every token whose line
// arrived whole, each once.
QString shownAfter(qsizetype cut)
{
    const auto ends = eventEnds(kTokens);
    QString text;
    for (int i = 0; i < kTokens.size(); ++i) {
        if (ends.at(i) <= cut) {
            text += kTokens.at(i);
        }
    }
    return text;
}

Attachment staged()
{
    return Attachment({.id = QStringLiteral("att-1"),
                       .url = QStringLiteral("https://files.test/plan.pdf"),
                       .fileName = QStringLiteral("plan.pdf"),
                       .mimeType = QStringLiteral("application/pdf"),
                       .size = 2048,
                       .uploadStatus = UploadStatus::Success});
}

ChatTurnOptions options()
{
    return ChatTurnOptions{.attachments = {staged()}};
}

} // namespace

// The chat reply stream against a service that breaks off, resets, falls silent, trickles or
// refuses: the turn always ends (or can be stopped), the user's text and attachments stay, and
// what is shown is exactly the tokens that arrived whole, none twice.
class TestChatStreamFaults final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_env.setUp()); }
    void cleanup() { m_env.tearDown(); }

    void aCutAtOrNextToAnyEventBoundaryShowsEachWholeTokenOnce_data()
    {
        QTest::addColumn<qsizetype>("cut");
        QTest::addColumn<Cut>("how");
        QList<qsizetype> points{0};
        for (const qsizetype end : eventEnds(kTokens)) {
            points << end - 1 << end << end + 1;
        }
        for (const qsizetype point : points) {
            QTest::addRow("closed after %lld bytes", qlonglong(point)) << point << Cut::afterBytes;
            QTest::addRow("reset after %lld bytes", qlonglong(point)) << point << Cut::reset;
        }
    }

    void aCutAtOrNextToAnyEventBoundaryShowsEachWholeTokenOnce()
    {
        QFETCH(qsizetype, cut);
        QFETCH(Cut, how);
        auto& chat = *m_env.chat;
        m_env.fake().on(
            "POST", kChatStreamFaultsRespond,
            Reply::stream(replyChunks(kTokens), 200, "text/event-stream").withCutAfter(cut, how));
        QVERIFY(TestAwait::awaitTask(chat.sendMessage(kTyped, options())));
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 5000);
        QVERIFY(!chat.isSending());

        const QString expected = shownAfter(cut);
        const auto messages = chat.messages();
        QCOMPARE(messages.size(), expected.isEmpty() ? 1 : 2);
        QCOMPARE(messages.first().content(), kTyped);
        QVERIFY(messages.first().attachments());
        QCOMPARE(messages.first().attachments()->size(), 1);
        QCOMPARE(messages.first().attachments()->first().id(), QStringLiteral("att-1"));
        if (!expected.isEmpty()) {
            QCOMPARE(messages.last().content(), expected);
        }
        // Qt does not always tell a chunked body cut short from its end: either the turn reads as
        // broken off, or it simply ends.
        if (chat.error()) {
            QCOMPARE(*chat.error(), kChatStreamFaultsReplyBroken);
        }
    }

    void aTurnThatCannotStartKeepsTheTextAndAttachmentsForTheRetry_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("everyRequest");
        QTest::newRow("reset before the head") << Reply::reset() << false;
        QTest::newRow("closed before the head") << Reply::dropped() << false;
        QTest::newRow("401 to every request at once")
            << Reply::json(Json{{"message", "Token expired"}}, 401) << true;
    }

    void aTurnThatCannotStartKeepsTheTextAndAttachmentsForTheRetry()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, everyRequest);
        auto& chat = *m_env.chat;
        if (everyRequest) {
            m_env.fake().answerEveryRequest(reply);
        } else {
            m_env.fake().on("POST", kChatStreamFaultsRespond, reply);
        }
        QVERIFY(!TestAwait::awaitTask(chat.sendMessage(kTyped, options())));
        QCOMPARE(chat.error(), std::optional(kChatStreamFaultsSendFailed));
        QVERIFY(!chat.isStreaming());
        QVERIFY(!chat.isSending());

        m_env.fake().stopAnsweringEveryRequest();
        m_env.fake().on("POST", kChatStreamFaultsRespond,
                        Reply::stream(replyChunks(kTokens), 200, "text/event-stream"));
        TestAwait::awaitTask(chat.retry());
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 5000);
        const auto turns = m_env.fake().requestsTo("POST", kChatStreamFaultsRespond);
        QVERIFY(turns.size() >= 2);
        const Json resent = turns.last().json();
        QCOMPARE(QString::fromStdString(resent.at("command").get<std::string>()), kTyped);
        QCOMPARE(resent.at("attachments").dump(), Json::array({staged().toJson()}).dump());
        QCOMPARE(contents(chat.messages()), (QStringList{kTyped, kTokens.join(QString())}));
        QVERIFY(!chat.error());
    }

    void aSlowLineShowsEveryTokenOnceInOrder()
    {
        auto& chat = *m_env.chat;
        QStringList tokens;
        for (int i = 0; i < 30; ++i) {
            tokens.append(QString::fromUtf8(" t\xC3\xA9moin-%1").arg(i));
        }
        // About 3 KB at 1 KB/s: pieces of 102 bytes cut lines and UTF-8 sequences anywhere.
        m_env.fake().on(
            "POST", kChatStreamFaultsRespond,
            Reply::stream(replyChunks(tokens), 200, "text/event-stream").withTrickle(1024));
        QVERIFY(TestAwait::awaitTask(chat.sendMessage(kTyped, options())));
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 10000);
        QCOMPARE(contents(chat.messages()), (QStringList{kTyped, tokens.join(QString())}));
        QVERIFY(!chat.error());
    }

    void aSilentServiceCanBeStoppedAndKeepsWhatArrived_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("silent before the head") << Reply::hanging() << QString();
        QTest::newRow("silent after two tokens")
            << Reply::stream(replyChunks(kTokens), 200, "text/event-stream")
                   .withCutAfter(eventEnds(kTokens).at(1), Cut::hang)
            << kTokens.mid(0, 2).join(QString());
    }

    void aSilentServiceCanBeStoppedAndKeepsWhatArrived()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, shown);
        auto& chat = *m_env.chat;
        m_env.fake().on("POST", kChatStreamFaultsRespond, reply);
        m_env.fake().on("POST", QStringLiteral("/conversation/stop"), Reply::json(Json::object()));
        auto turn = chat.sendMessage(kTyped, options());
        QTRY_COMPARE_WITH_TIMEOUT(m_env.fake().count("POST", kChatStreamFaultsRespond), 1, 3000);
        if (!shown.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(chat.messages().last().content(), shown, 3000);
        }
        // Still waiting: the reply has no time-out of its own, the user stops it. Nothing that
        // does not happen sends an event, and the reply's reader has no timer a test could
        // drive: a spell of silence is the check.
        QTest::qWait(300);
        QVERIFY(chat.isStreaming());

        TestAwait::awaitTask(chat.stopGeneration());
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming() && !chat.isSending(), 3000);
        QVERIFY(TestAwait::awaitTask(std::move(turn)) == !shown.isEmpty());
        QVERIFY(!chat.error());
        const auto messages = chat.messages();
        QVERIFY(!messages.isEmpty());
        QCOMPARE(messages.first().content(), kTyped);
        QVERIFY(messages.first().attachments());
        QCOMPARE(messages.first().attachments()->size(), 1);
        QCOMPARE(messages.size(), shown.isEmpty() ? 1 : 2);
        if (!shown.isEmpty()) {
            QCOMPARE(messages.last().content(), shown);
        }
    }

private:
    Env m_env;
};

KELD_TEST(TestChatStreamFaults);

#include "tst_chat_stream_faults.moc"
