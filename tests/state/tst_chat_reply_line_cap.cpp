#include "state/chat_test_support.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include <QTest>

using namespace ChatTestSupport;
using Reply = FakeService::Reply;

namespace {

const QString kChatLineCapRespond = QStringLiteral("/conversation/respond");
const QString kChatLineCapReplyBroken =
    QStringLiteral("I couldn't finish my reply: the connection broke off. Please try again.");

Json capToken(const QString& text)
{
    return Json{{"text", text.toStdString()},
                {"metadata", {{"type", "llm_token"}, {"isSynthesis", true}}}};
}

} // namespace

// A reply whose line never ends (or ends past the framer's cap) fails the turn the way a broken
// connection does, after the tokens before it, and the rest of the reply is not read.
class TestChatReplyLineCap final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_env.setUp()); }
    void cleanup() { m_env.tearDown(); }

    void aLinePastTheCapEndsTheTurnAsBroken_data()
    {
        QTest::addColumn<bool>("lineEnds");
        QTest::newRow("a line without end") << false;
        QTest::newRow("a line that ends past the cap") << true;
    }

    void aLinePastTheCapEndsTheTurnAsBroken()
    {
        QFETCH(bool, lineEnds);
        auto& chat = *m_env.chat;
        QList<FakeService::Chunk> chunks{{sse(capToken(QStringLiteral("Hello")))},
                                         {QByteArray("data: {\"text\":\"")}};
        const QByteArray filler(1024 * 1024, 'x');
        for (qsizetype sent = 0; sent <= ChatStreamFramer::kMaxLineLength; sent += filler.size()) {
            chunks.append({filler});
        }
        if (lineEnds) {
            chunks.append({QByteArray("\"}\n")});
        }
        chunks.append({sse(capToken(QStringLiteral(" never shown")))});
        chunks.append({QByteArray("data: [DONE]\n")});
        m_env.fake().on("POST", kChatLineCapRespond,
                        Reply::stream(chunks, 200, "text/event-stream"));
        QVERIFY(TestAwait::awaitTask(chat.sendMessage(QStringLiteral("Tell me"))));
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 20000);
        QVERIFY(!chat.isSending());
        QCOMPARE(chat.error(), std::optional(kChatLineCapReplyBroken));
        const auto messages = chat.messages();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.last().content(), QStringLiteral("Hello"));
    }

private:
    Env m_env;
};

KELD_TEST(TestChatReplyLineCap);
#include "tst_chat_reply_line_cap.moc"
