#include "chat_rest_test_host.h"
#include "support/message_capture.h"
#include "support/test_registry.h"

#include "services/net/dio_exception.h"
#include "services/rest/messaging/literal_send_error.h"
#include "services/rest/messaging/whatsapp_messaging_service.h"
#include "state/literal_dispatcher.h"
#include "state/literal_send_binding.h"
#include "utils/json_read.h"

#include <QTest>

using namespace ChatRestTest;

Q_DECLARE_METATYPE(LiteralSendBinding)

namespace {

// JSON text written with apostrophes for quotes.
QByteArray literalDispatcherQ(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}

// The texts a route's onSent received.
struct SentLog {
    QStringList texts;
    LiteralSendBinding::OnSent callback()
    {
        return [this](const QString& text) { texts.append(text); };
    }
};

LiteralSendBinding withCallback(LiteralSendBinding route, SentLog& log)
{
    route.onSent = log.callback();
    return route;
}

Attachment fileAttachment(const QString& name)
{
    Attachment::Fields fields;
    fields.fileName = name;
    return Attachment(std::move(fields));
}

} // namespace

class TestLiteralDispatcher final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void namedRoutes();
    void sendsByKind_data();
    void sendsByKind();
    void undeliverableRoutes_data();
    void undeliverableRoutes();
    void failedSendNeverReportsSuccess_data();
    void failedSendNeverReportsSuccess();
    void attachmentsAreCountedNotSent();
    void whatsAppLists_data();
    void whatsAppLists();
    void whatsAppListFailures_data();
    void whatsAppListFailures();
};

void TestLiteralDispatcher::namedRoutes()
{
    const LiteralSendBinding ig = LiteralSendBinding::igDm("c1", "pg", "", "r1", "Ana");
    QCOMPARE(ig.kind, QStringLiteral("ig_dm"));
    QCOMPARE(ig.channelLabel, QStringLiteral("Instagram DM"));
    QCOMPARE(ig.recipientLabel, QStringLiteral("Ana"));
    QVERIFY(!ig.target.contains("igAccountId"));
    const LiteralSendBinding fb = LiteralSendBinding::fbDm("c1", "pg", "r1", "Ana");
    QCOMPARE(fb.kind, QStringLiteral("fb_dm"));
    QCOMPARE(fb.channelLabel, QStringLiteral("Messenger"));
    QCOMPARE(fb.target.size(), 3);
    const LiteralSendBinding wa = LiteralSendBinding::whatsappDm("+15550100", "+15550100");
    QCOMPARE(wa.kind, QStringLiteral("whatsapp_dm"));
    QCOMPARE(wa.channelLabel, QStringLiteral("WhatsApp"));
    QCOMPARE(wa.target.value("contactPhone"), QStringLiteral("+15550100"));
}

void TestLiteralDispatcher::sendsByKind_data()
{
    QTest::addColumn<LiteralSendBinding>("route");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("whatsapp, phone encoded")
        << LiteralSendBinding::whatsappDm("+1 555 0100", "Ana")
        << "/whatsapp/messaging/conversations/%2B1%20555%200100/reply"
        << literalDispatcherQ("{'message':'On my way'}");
    LiteralSendBinding account = LiteralSendBinding::whatsappDm("+15550100", "Ana");
    account.target.insert("platformAccountId", "wa-9");
    QTest::newRow("whatsapp with an account")
        << account << "/whatsapp/messaging/conversations/%2B15550100/reply"
        << literalDispatcherQ("{'message':'On my way','platformAccountId':'wa-9'}");
    QTest::newRow("messenger")
        << LiteralSendBinding::fbDm("t_1/2", "pg", "r1", "Ana")
        << "/social-messaging/conversations/t_1%2F2/reply"
        << literalDispatcherQ(
               "{'platform':'facebook','pageId':'pg','recipientId':'r1','message':'On my way'}");
    QTest::newRow("instagram with its account")
        << LiteralSendBinding::igDm("c1", "pg", "ig-3", "r1", "Ana")
        << "/social-messaging/conversations/c1/reply"
        << literalDispatcherQ(
               "{'platform':'instagram','pageId':'pg','igAccountId':'ig-3','recipientId':'r1','"
               "message':'On my way'}");
    QTest::newRow("instagram without its account")
        << LiteralSendBinding::igDm("c1", "pg", "", "r1", "Ana")
        << "/social-messaging/conversations/c1/reply"
        << literalDispatcherQ(
               "{'platform':'instagram','pageId':'pg','recipientId':'r1','message':'On my way'}");
}

void TestLiteralDispatcher::sendsByKind()
{
    QFETCH(LiteralSendBinding, route);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    ChatRestTestHost host;
    // A success whose body does not decode still went out.
    host.fake.on("POST", path, replyOf(200, literalDispatcherQ("{'status':")));
    SentLog sent;

    TestAwait::awaitTask(LiteralDispatcher::send(withCallback(route, sent), "On my way"));

    QCOMPARE(host.fake.requests().size(), 1);
    QCOMPARE(host.fake.requests().first().path, path);
    QCOMPARE(host.fake.requests().first().body, body);
    QCOMPARE(sent.texts, QStringList({"On my way"}));
}

void TestLiteralDispatcher::undeliverableRoutes_data()
{
    QTest::addColumn<LiteralSendBinding>("route");
    QTest::addColumn<QString>("message");
    LiteralSendBinding draft;
    draft.kind = QStringLiteral("pending_action_draft");
    QTest::newRow("a kind without a sender")
        << draft
        << "No literal-send route for kind=pending_action_draft. Phase 2/3 channel — register a "
           "sender in LiteralDispatcher._table.";
    QTest::newRow("messenger without a recipient")
        << LiteralSendBinding::fbDm("c1", "pg", "", "Ana")
        << "Literal send for kind=fb_dm has no recipientId";
    QTest::newRow("whatsapp without a phone")
        << LiteralSendBinding::whatsappDm("", "Ana")
        << "Literal send for kind=whatsapp_dm has no contactPhone";
}

void TestLiteralDispatcher::undeliverableRoutes()
{
    QFETCH(LiteralSendBinding, route);
    QFETCH(QString, message);
    ChatRestTestHost host;
    SentLog sent;

    const auto failure =
        raised<LiteralSendError>(LiteralDispatcher::send(withCallback(route, sent), "hi"));

    QVERIFY(failure);
    QCOMPARE(failure->message(), message);
    QVERIFY(host.fake.requests().isEmpty());
    QVERIFY(sent.texts.isEmpty());
}

void TestLiteralDispatcher::failedSendNeverReportsSuccess_data()
{
    QTest::addColumn<LiteralSendBinding>("route");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("line");
    const QString wa = QStringLiteral("[WhatsAppMessagingService] sendReply error: ");
    const QString social = QStringLiteral("[SocialMessagingService] sendReply error: ");
    QTest::newRow("whatsapp 500") << LiteralSendBinding::whatsappDm("+15550100", "Ana") << 500
                                  << wa;
    QTest::newRow("whatsapp 401") << LiteralSendBinding::whatsappDm("+15550100", "Ana") << 401
                                  << wa;
    QTest::newRow("messenger 409")
        << LiteralSendBinding::fbDm("c1", "pg", "r1", "Ana") << 409 << social;
    QTest::newRow("instagram connection dropped")
        << LiteralSendBinding::igDm("c1", "pg", "ig", "r1", "Ana") << 0 << social;
}

void TestLiteralDispatcher::failedSendNeverReportsSuccess()
{
    QFETCH(LiteralSendBinding, route);
    QFETCH(int, status);
    QFETCH(QString, line);
    ChatRestTestHost host;
    host.fake.on("POST", "/*",
                 status == 0 ? Reply::dropped()
                             : replyOf(status, literalDispatcherQ("{'message':'window closed'}")));
    SentLog sent;
    MessageCapture capture;

    const auto failure =
        raised<DioException>(LiteralDispatcher::send(withCallback(route, sent), "hi"));

    QVERIFY(failure);
    QVERIFY(sent.texts.isEmpty());
    QCOMPARE(linesStartingWith(capture.lines, line).size(), 1);
}

void TestLiteralDispatcher::attachmentsAreCountedNotSent()
{
    ChatRestTestHost host;
    host.fake.on("POST", "/social-messaging/conversations/c1/reply",
                 replyOf(200, literalDispatcherQ("{}")));
    MessageCapture capture;

    TestAwait::awaitTask(LiteralDispatcher::send(
        LiteralSendBinding::igDm("c1", "pg", "", "r1", "Ana"), "see attached",
        {fileAttachment("a.pdf"), fileAttachment("b.png")}));

    QCOMPARE(linesStartingWith(capture.lines, "[LiteralDispatcher] ").size(), 1);
    QVERIFY(capture.lines.contains(
        QStringLiteral("[LiteralDispatcher] IG DM ignoring 2 attachment(s) — Phase 2 work.")));
    QCOMPARE(
        host.fake.requests().first().json().dump(),
        Json::parse(literalDispatcherQ("{'platform':'instagram','pageId':'pg','recipientId':'r1',"
                                       "'message':'see attached'}")
                        .toStdString())
            .dump());
}

void TestLiteralDispatcher::whatsAppLists_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("wrapped page")
        << literalDispatcherQ("{'status':'success','data':{'data':[{'id':'m1'},{'id':'m2'}]}}")
        << QStringList({"m1", "m2"});
    QTest::newRow("null data reads the body itself")
        << literalDispatcherQ("{'data':null}") << QStringList();
    QTest::newRow("an empty list under data") << literalDispatcherQ("{'data':[]}") << QStringList();
    QTest::newRow("a list under data is the page itself")
        << literalDispatcherQ("{'data':[{'id':'m3'}],'paging':{'cursors':{'after':'x'}}}")
        << QStringList({"m3"});
    QTest::newRow("no body") << QByteArray() << QStringList();
}

void TestLiteralDispatcher::whatsAppLists()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, ids);
    ChatRestTestHost host;
    host.fake.on("GET", "/whatsapp/messaging/conversations/%2B15550100/messages",
                 replyOf(200, body));
    host.fake.on("GET", "/whatsapp/messaging/conversations", replyOf(200, body));

    const SocialMessagesResponse messages =
        TestAwait::awaitTask(WhatsAppMessagingService::getMessages("+15550100"));
    const SocialConversationsResponse threads =
        TestAwait::awaitTask(WhatsAppMessagingService::getConversations());

    QStringList messageIds;
    for (const SocialDMMessage& message : messages.data) {
        messageIds.append(message.id);
    }
    QStringList threadIds;
    for (const SocialConversation& thread : threads.data) {
        threadIds.append(thread.id);
        QCOMPARE(thread.pageId, QStringLiteral("self"));
        QCOMPARE(thread.platform, QStringLiteral("whatsapp"));
    }
    QCOMPARE(messageIds, ids);
    QCOMPARE(threadIds, ids);
    QCOMPARE(host.fake.requests().at(0).query.queryItemValue("limit"), QStringLiteral("50"));
    QCOMPARE(host.fake.requests().at(1).query.queryItemValue("limit"), QStringLiteral("25"));
}

void TestLiteralDispatcher::whatsAppListFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("a list body") << 200 << literalDispatcherQ("[{'id':'m1'}]");
    QTest::newRow("malformed JSON") << 200 << literalDispatcherQ("{'data':");
    QTest::newRow("an id of the wrong type")
        << 200 << literalDispatcherQ("{'data':{'data':[{'id':5}]}}");
    QTest::newRow("paging not an object")
        << 200 << literalDispatcherQ("{'data':{'data':[],'paging':[]}}");
    QTest::newRow("500") << 500 << literalDispatcherQ("{'message':'down'}");
}

void TestLiteralDispatcher::whatsAppListFailures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    ChatRestTestHost host;
    host.fake.on("GET", "/whatsapp/messaging/*", replyOf(status, body));
    MessageCapture capture;

    bool messagesFailed = false;
    try {
        TestAwait::awaitTask(WhatsAppMessagingService::getMessages("+15550100"));
    } catch (const std::exception&) {
        messagesFailed = true;
    }
    bool threadsFailed = false;
    try {
        TestAwait::awaitTask(WhatsAppMessagingService::getConversations());
    } catch (const std::exception&) {
        threadsFailed = true;
    }

    QVERIFY(messagesFailed);
    QVERIFY(threadsFailed);
    QCOMPARE(
        linesStartingWith(capture.lines, "[WhatsAppMessagingService] getMessages error: ").size(),
        1);
    QCOMPARE(linesStartingWith(capture.lines, "[WhatsAppMessagingService] getConversations error: ")
                 .size(),
             1);
}

KELD_TEST(TestLiteralDispatcher);
#include "tst_literal_dispatcher.moc"
