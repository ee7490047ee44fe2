#include "chat_rest_test_host.h"
#include "support/message_capture.h"
#include "support/test_registry.h"

#include "services/rest/chat/conversation_artifact_service.h"
#include "services/rest/chat/conversation_not_found_exception.h"
#include "services/rest/chat/conversation_service.h"
#include "services/rest/chat/truncate_failed_exception.h"

#include <QTest>

using namespace ChatRestTest;

namespace {

// JSON text written with apostrophes for quotes, which keeps the tables readable.
QByteArray conversationServiceQ(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}

QByteArray conversationJson(const char* id)
{
    return QByteArray(conversationServiceQ("{'id':'")) + id +
           conversationServiceQ("','title':'T','source':'USER_INITIATED'}");
}

} // namespace

class TestConversationService final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listQuery_data();
    void listQuery();
    void listReading_data();
    void listReading();
    void listFailureReachesCaller_data();
    void listFailureReachesCaller();
    void byIdQueryAndFlag();
    void byIdReading_data();
    void byIdReading();
    void byIdNotFoundThrows();
    void truncate_data();
    void truncate();
    void deleteConversation_data();
    void deleteConversation();
    void artifacts_data();
    void artifacts();
};

void TestConversationService::listQuery_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expectedQuery");
    // A null QString stands for "not given".
    QTest::newRow("no filters") << QString() << QString() << "page=2&limit=25";
    QTest::newRow("blank search sends no key") << "   " << QString() << "page=2&limit=25";
    QTest::newRow("search trimmed") << "  acme  " << QString() << "page=2&limit=25&search=acme";
    QTest::newRow("comma list of sources unchanged") << QString() << "NEW_NEWS,NEW_TWEET"
                                                     << "page=2&limit=25&source=NEW_NEWS,NEW_TWEET";
}

void TestConversationService::listQuery()
{
    QFETCH(QString, search);
    QFETCH(QString, source);
    QFETCH(QString, expectedQuery);
    ChatRestTestHost host;
    QVERIFY(host.isListening());
    host.fake.on("GET", "/conversations", replyOf(200, "[]"));

    std::optional<QString> searchArg = search.isNull() ? std::nullopt : std::optional(search);
    std::optional<QString> sourceArg = source.isNull() ? std::nullopt : std::optional(source);
    (void)TestAwait::awaitTask(
        ConversationService::getConversations({.page = 2, .limit = 25}, searchArg, sourceArg));

    QCOMPARE(host.fake.requests().size(), 1);
    QCOMPARE(host.fake.requests().first().query.toString(QUrl::FullyDecoded), expectedQuery);
}

void TestConversationService::listReading_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("meta");
    QTest::addColumn<QString>("line");
    QTest::newRow("paginated data object")
        << QByteArray(conversationServiceQ("{'data':{'items':[") + conversationJson("c1") +
                      conversationServiceQ(
                          "],'pagination':{'page':3,'limit':10,'total':21,'totalPages':3,'hasNext':"
                          "false,'hasPrevious':true}}}"))
        << QStringList{"c1"} << "3/10/21/3/0/1"
        << "Processing paginated response";
    QTest::newRow("legacy list: total is the count, one page")
        << QByteArray("[" + conversationJson("a") + "," + conversationJson("b") + "]")
        << QStringList{"a", "b"} << "2/25/2/1/0/0"
        << "Processing legacy list response";
    QTest::newRow("empty object: empty page with no pages")
        << QByteArray("{}") << QStringList{} << "2/25/0/0/0/0"
        << "No valid conversation data found";
    QTest::newRow("no body: empty page") << QByteArray() << QStringList{} << "2/25/0/0/0/0"
                                         << "No valid conversation data found";
}

void TestConversationService::listReading()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, ids);
    QFETCH(QString, meta);
    QFETCH(QString, line);
    ChatRestTestHost host;
    host.fake.on("GET", "/conversations", replyOf(200, body));
    MessageCapture capture;

    const auto page =
        TestAwait::awaitTask(ConversationService::getConversations({.page = 2, .limit = 25}));

    QStringList got;
    for (const Conversation& conversation : page.items()) {
        got.append(conversation.id());
    }
    QCOMPARE(got, ids);
    const PaginationMeta& p = page.pagination();
    QCOMPARE(QStringLiteral("%1/%2/%3/%4/%5/%6")
                 .arg(p.page())
                 .arg(p.limit())
                 .arg(p.total())
                 .arg(p.totalPages())
                 .arg(int(p.hasNext()))
                 .arg(int(p.hasPrevious())),
             meta);
    QVERIFY(capture.lines.contains(QStringLiteral("[ConversationService] ") + line));
    QVERIFY(capture.lines.contains(
        QStringLiteral("[ConversationService] Getting conversations: page=2, limit=25, search=-")));
}

void TestConversationService::listFailureReachesCaller_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("parseLines");
    QTest::newRow("data that is not an object")
        << 200 << QByteArray(conversationServiceQ("{'data':[1]}")) << true;
    QTest::newRow("a conversation that cannot be read")
        << 200 << QByteArray(conversationServiceQ("[{'id':5}]")) << true;
    QTest::newRow("server error") << 500 << QByteArray(conversationServiceQ("{'message':'x'}"))
                                  << false;
}

void TestConversationService::listFailureReachesCaller()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, parseLines);
    ChatRestTestHost host;
    host.fake.on("GET", "/conversations", replyOf(status, body));
    MessageCapture capture;

    bool threw = false;
    try {
        (void)TestAwait::awaitTask(ConversationService::getConversations({}));
    } catch (const std::exception&) {
        threw = true;
    }
    QVERIFY(threw);
    const QString tag = QStringLiteral("[ConversationService] ");
    QCOMPARE(linesStartingWith(capture.lines, tag + "Failed to fetch conversations: ").size(), 1);
    QCOMPARE(linesStartingWith(capture.lines, tag + "Error parsing conversations: ").size(),
             parseLines ? 1 : 0);
    QCOMPARE(linesStartingWith(capture.lines, tag + "Stack trace: ").size(), parseLines ? 1 : 0);
}

void TestConversationService::byIdQueryAndFlag()
{
    ChatRestTestHost host;
    host.fake.on("GET", "/conversations/c%2F1", replyOf(200, conversationJson("c/1")));
    MessageCapture capture;

    const auto bare = TestAwait::awaitTask(ConversationService::getConversationById("c/1"));
    ConversationService::ByIdOptions options;
    options.page = 1;
    options.limit = 50;
    options.includeArtifacts = true;
    options.suppressErrorToast = true;
    const auto paged =
        TestAwait::awaitTask(ConversationService::getConversationById("c/1", options));

    QVERIFY(bare && paged);
    QCOMPARE(paged->id(), QStringLiteral("c/1"));
    const auto requests = host.fake.requests();
    QCOMPARE(requests.size(), 2);
    QVERIFY(requests[0].query.isEmpty());
    QCOMPARE(requests[1].query.toString(), QStringLiteral("page=1&limit=50&includeArtifacts=1"));
    QVERIFY(capture.lines.contains(QStringLiteral(
        "[ConversationService] Getting conversation by ID: c/1 (page=null, limit=null)")));
    QVERIFY(capture.lines.contains(QStringLiteral(
        "[ConversationService] Getting conversation by ID: c/1 (page=1, limit=50)")));
}

void TestConversationService::byIdReading_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("line");
    QTest::newRow("direct object") << 200 << conversationJson("c1") << "c1"
                                   << "Processing direct conversation response";
    QTest::newRow("wrapped in data")
        << 200 << QByteArray(conversationServiceQ("{'data':") + conversationJson("c2") + "}")
        << "c2"
        << "Processing wrapped conversation response";
    QTest::newRow("neither id nor data") << 200 << QByteArray(conversationServiceQ("{'x':1}"))
                                         << QString() << "No valid conversation data found";
    QTest::newRow("unreadable conversation gives nothing")
        << 200 << QByteArray(conversationServiceQ("{'data':7}")) << QString()
        << "Error parsing conversation: ";
    QTest::newRow("server error gives nothing")
        << 500 << QByteArray() << QString() << "Failed to fetch conversation: ";
    QTest::newRow("malformed JSON gives nothing")
        << 200 << conversationServiceQ("{'id':") << QString() << "Failed to fetch conversation: ";
}

void TestConversationService::byIdReading()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, id);
    QFETCH(QString, line);
    ChatRestTestHost host;
    Reply reply = replyOf(status, body);
    if (body.startsWith(conversationServiceQ("{'id':")) && !body.endsWith('}')) {
        reply.withHeader("Content-Type", "application/json");
    }
    host.fake.on("GET", "/conversations/c", reply);
    MessageCapture capture;

    const auto conversation = TestAwait::awaitTask(ConversationService::getConversationById("c"));

    QCOMPARE(conversation ? conversation->id() : QString(), id);
    QCOMPARE(
        linesStartingWith(capture.lines, QStringLiteral("[ConversationService] ") + line).size(),
        1);
}

void TestConversationService::byIdNotFoundThrows()
{
    ChatRestTestHost host;
    host.fake.on("GET", "/conversations/gone",
                 replyOf(404, conversationServiceQ("{'message':'nope'}")));

    const auto error =
        raised<ConversationNotFoundException>(ConversationService::getConversationById("gone"));

    QVERIFY(error);
    QCOMPARE(error->conversationId(), QStringLiteral("gone"));
    QCOMPARE(error->text(), QStringLiteral("ConversationNotFoundException(gone)"));
}

void TestConversationService::truncate_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // Empty for a success.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("boundary");
    const QString unexpected = QStringLiteral("Unexpected response shape from truncate endpoint");
    const QString fallback = QStringLiteral("Failed to edit this message. Please try again.");
    QTest::newRow("data wrapper")
        << 200
        << QByteArray(conversationServiceQ(
               "{'data':{'truncatedCount':3,'boundaryCreatedAt':'2025-03-01T10:00:00Z'}}"))
        << QString() << "2025-03-01T10:00:00Z";
    QTest::newRow("without wrapper")
        << 200
        << QByteArray(conversationServiceQ(
               "{'truncatedCount':0,'boundaryCreatedAt':'2025-03-01T10:00:00Z'}"))
        << QString() << "2025-03-01T10:00:00Z";
    QTest::newRow("count as text")
        << 200
        << QByteArray(conversationServiceQ(
               "{'data':{'truncatedCount':'3','boundaryCreatedAt':'2025-03-01T10:00:00Z'}}"))
        << unexpected << QString();
    QTest::newRow("boundary that does not parse")
        << 200
        << QByteArray(conversationServiceQ("{'truncatedCount':1,'boundaryCreatedAt':'yesterday'}"))
        << unexpected << QString();
    QTest::newRow("no body") << 200 << QByteArray() << unexpected << QString();
    QTest::newRow("refusal with error text")
        << 409
        << QByteArray(conversationServiceQ("{'error':'Message is locked','message':'other'}"))
        << "Message is locked" << QString();
    QTest::newRow("refusal with message text")
        << 400 << QByteArray(conversationServiceQ("{'message':'Too old to edit'}"))
        << "Too old to edit" << QString();
    QTest::newRow("refusal without body") << 500 << QByteArray() << fallback << QString();
}

void TestConversationService::truncate()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);
    QFETCH(QString, boundary);
    ChatRestTestHost host;
    host.fake.on("POST", "/conversations/c1/messages/m1/truncate", replyOf(status, body));

    std::optional<TruncateResult> result;
    std::optional<QString> message;
    try {
        result = TestAwait::awaitTask(ConversationService::truncateMessages("c1", "m1"));
    } catch (const TruncateFailedException& error) {
        message = error.message();
    }

    QCOMPARE(host.fake.count("POST", "/conversations/c1/messages/m1/truncate"), 1);
    QVERIFY(host.fake.requests().first().body.isEmpty());
    if (failure.isEmpty()) {
        QVERIFY(result);
        QCOMPARE(result->boundaryCreatedAt, *Timestamp::parseIso8601(boundary));
    } else {
        QCOMPARE(message.value_or(QString()), failure);
    }
}

void TestConversationService::deleteConversation_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("200") << 200 << true;
    QTest::newRow("204 without a body") << 204 << true;
    QTest::newRow("500 never throws") << 500 << false;
}

void TestConversationService::deleteConversation()
{
    QFETCH(int, status);
    QFETCH(bool, deleted);
    ChatRestTestHost host;
    host.fake.on("DELETE", "/conversations/c1", replyOf(status, QByteArray()));

    QCOMPARE(TestAwait::awaitTask(ConversationService::deleteConversation("c1")), deleted);
}

void TestConversationService::artifacts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("top-level list, a number skipped")
        << 200
        << QByteArray(conversationServiceQ("{'artifacts':[{'artifactId':'a1','kind':'pdf'},7]}"))
        << QStringList{"a1"};
    QTest::newRow("under data") << 200
                                << QByteArray(conversationServiceQ(
                                       "{'data':{'artifacts':[{'id':'a2'},{'id':'a3'}]}}"))
                                << QStringList{"a2", "a3"};
    QTest::newRow("artifacts not a list")
        << 200 << QByteArray(conversationServiceQ("{'artifacts':{}}")) << QStringList{};
    QTest::newRow("server error never fails") << 500 << QByteArray() << QStringList{};
}

void TestConversationService::artifacts()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, ids);
    ChatRestTestHost host;
    host.fake.on("GET", "/conversations/c1/artifacts", replyOf(status, body));
    MessageCapture capture;

    const auto artifacts = TestAwait::awaitTask(ConversationArtifactService::list("c1"));

    QStringList got;
    for (const BoundArtifact& artifact : artifacts) {
        got.append(artifact.artifactId());
    }
    QCOMPARE(got, ids);
    QCOMPARE(
        linesStartingWith(capture.lines, "[ConversationArtifactService] list(c1) failed: ").size(),
        status == 200 ? 0 : 1);
}

KELD_TEST(TestConversationService);
#include "tst_conversation_service.moc"
