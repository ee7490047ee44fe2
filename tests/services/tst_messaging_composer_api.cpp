#include "chat_rest_test_host.h"
#include "support/message_capture.h"
#include "support/test_registry.h"

#include "services/net/dio_exception.h"
#include "services/rest/messaging/cold_start_no_seed_error.h"
#include "services/rest/messaging/messaging_composer_api.h"
#include "utils/json_read.h"

#include <QTest>

using namespace ChatRestTest;

namespace {

// JSON text written with apostrophes for quotes.
QByteArray messagingComposerApiQ(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}

const MessagingComposerApi& messagingComposerApiApi()
{
    return MessagingComposerApi::instance();
}

std::optional<QString> given(const QString& text)
{
    return text.isNull() ? std::nullopt : std::optional(text);
}

const QByteArray kDraft =
    messagingComposerApiQ("{'status':'success','data':{'id':'pa7','status':'PENDING',"
                          "'payload':{'draftText':'Sure, see you at 5'}}}");

} // namespace

class TestMessagingComposerApi final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void draftForThreadBody_data();
    void draftForThreadBody();
    void regenerateBody_data();
    void regenerateBody();
    void unexpectedReplies_data();
    void unexpectedReplies();
    void coldStart_data();
    void coldStart();
    void otherRefusalsPassUnchanged();
};

void TestMessagingComposerApi::draftForThreadBody_data()
{
    QTest::addColumn<QString>("guidance");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("blank guidance and account")
        << "   "
        << " " << messagingComposerApiQ("{'platform':'WHATSAPP'}");
    QTest::newRow("no guidance") << QString() << QString()
                                 << messagingComposerApiQ("{'platform':'WHATSAPP'}");
    QTest::newRow("both trimmed")
        << "  shorter please "
        << " 1784 "
        << messagingComposerApiQ(
               "{'platform':'WHATSAPP','guidance':'shorter please','platformAccountId':'1784'}");
}

void TestMessagingComposerApi::draftForThreadBody()
{
    QFETCH(QString, guidance);
    QFETCH(QString, account);
    QFETCH(QByteArray, body);
    ChatRestTestHost host;
    // The contact's phone is one path segment, "+" and blanks encoded.
    const QString path = QStringLiteral("/pending-actions/threads/%2B1%20555%2F0100/draft");
    host.fake.on("POST", path, replyOf(200, kDraft));

    const PendingActionSnapshot draft =
        TestAwait::awaitTask(messagingComposerApiApi().draftForThread("+1 555/0100", "WHATSAPP",
                                                                      account, given(guidance)));

    QCOMPARE(draft.id(), QStringLiteral("pa7"));
    QCOMPARE(draft.draftText().value_or(QString()), QStringLiteral("Sure, see you at 5"));
    QCOMPARE(host.fake.requestsTo("POST", path).first().body, body);
}

void TestMessagingComposerApi::regenerateBody_data()
{
    QTest::addColumn<QString>("guidance");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("blank") << "  " << messagingComposerApiQ("{}");
    QTest::newRow("none") << QString() << messagingComposerApiQ("{}");
    QTest::newRow("trimmed") << " warmer " << messagingComposerApiQ("{'guidance':'warmer'}");
}

void TestMessagingComposerApi::regenerateBody()
{
    QFETCH(QString, guidance);
    QFETCH(QByteArray, body);
    ChatRestTestHost host;
    host.fake.on("POST", "/pending-actions/pa7/regenerate-draft", replyOf(200, kDraft));

    TestAwait::awaitTask(messagingComposerApiApi().regenerateDraft("pa7", given(guidance)));

    QCOMPARE(host.fake.requests().first().body, body);
}

void TestMessagingComposerApi::unexpectedReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    const QString shape = QStringLiteral("Composer endpoint returned an unexpected body shape: ");
    QTest::newRow("status other than success")
        << messagingComposerApiQ("{'status':'queued','data':{'id':'x'}}")
        << shape + QString(messagingComposerApiQ("{'status':'queued','data':{'id':'x'}}"));
    QTest::newRow("data not an object")
        << messagingComposerApiQ("{'status':'success','data':[1]}")
        << shape + QString(messagingComposerApiQ("{'status':'success','data':[1]}"));
    QTest::newRow("a list") << messagingComposerApiQ("[1]")
                            << "Composer endpoint returned non-object body";
    QTest::newRow("plain text") << QByteArray("ok") << "Composer endpoint returned non-object body";
}

void TestMessagingComposerApi::unexpectedReplies()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    ChatRestTestHost host;
    host.fake.on("POST", "/pending-actions/threads/t1/draft", replyOf(200, body));

    const auto failure =
        raised<JsonReadError>(messagingComposerApiApi().draftForThread("t1", "FACEBOOK", "page-1"));

    QVERIFY(failure);
    QCOMPARE(failure->kind(), JsonReadError::Kind::Format);
    QCOMPARE(failure->message(), message);
}

void TestMessagingComposerApi::coldStart_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::newRow("no message") << messagingComposerApiQ("{'code':'cold_start_no_seed'}")
                                << "cold_start_no_seed: no thread context and no guidance";
    QTest::newRow("empty message")
        << messagingComposerApiQ("{'code':'cold_start_no_seed','message':''}")
        << "cold_start_no_seed: no thread context and no guidance";
    QTest::newRow("with a message")
        << messagingComposerApiQ(
               "{'code':'cold_start_no_seed','message':'Say what to write about'}")
        << "Say what to write about";
}

void TestMessagingComposerApi::coldStart()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    ChatRestTestHost host;
    host.fake.on("POST", "/pending-actions/pa7/regenerate-draft", replyOf(422, body));
    MessageCapture capture;

    const auto failure =
        raised<ColdStartNoSeedError>(messagingComposerApiApi().regenerateDraft("pa7"));

    QVERIFY(failure);
    QCOMPARE(failure->text(), text);
    QCOMPARE(QString::fromUtf8(failure->what()), text);
    QCOMPARE(linesStartingWith(capture.lines, "[MessagingComposerApi] cold_start_no_seed: ").size(),
             1);
}

void TestMessagingComposerApi::otherRefusalsPassUnchanged()
{
    ChatRestTestHost host;
    host.fake.on("POST", "/pending-actions/threads/t1/draft",
                 replyOf(500, messagingComposerApiQ("{'code':'boom','message':'down'}")));

    const auto failure =
        raised<DioException>(messagingComposerApiApi().draftForThread("t1", "INSTAGRAM", "ig-1"));

    QVERIFY(failure);
    QCOMPARE(failure->statusCode().value_or(0), 500);
}

KELD_TEST(TestMessagingComposerApi);
#include "tst_messaging_composer_api.moc"
