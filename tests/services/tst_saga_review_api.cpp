#include "chat_rest_test_host.h"
#include "support/test_registry.h"

#include "services/rest/pending_actions/saga_review_api.h"
#include "utils/json_read.h"

#include <QTest>

#include <stdexcept>

using namespace ChatRestTest;

namespace {

// JSON text written with apostrophes for quotes.
QByteArray sagaApiJson(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}

QByteArray sagaApiSheet(const char* saga, const char* sections = "[]")
{
    return sagaApiJson("{'status':'success','data':{'saga':") + sagaApiJson(saga) +
           sagaApiJson(",'sections':") + sagaApiJson(sections) + "}}";
}

} // namespace

class TestSagaReviewApi final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void actionRequests_data();
    void actionRequests();
    void fetchReadsTheFirstPage();
    void fetchFailures_data();
    void fetchFailures();
};

void TestSagaReviewApi::actionRequests_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("hold one back: skip without fields")
        << "skip" << QByteArray("PATCH") << "/broadcast/saga/s1/posts/p1"
        << sagaApiJson("{'skip':true}");
    QTest::newRow("edit: fields as texts, no skip")
        << "edit" << QByteArray("PATCH") << "/broadcast/saga/s1/posts/p1"
        << sagaApiJson("{'fields':{'name':'Ada','count':'3'}}");
    QTest::newRow("selected with no ids sends only the scope")
        << "selected-empty" << QByteArray("POST") << "/broadcast/saga/s1/release"
        << sagaApiJson("{'scope':'selected'}");
    QTest::newRow("selected ids") << "selected" << QByteArray("POST")
                                  << "/broadcast/saga/s1/release"
                                  << sagaApiJson("{'scope':'selected','postIds':['p1','p2']}");
    QTest::newRow("first batch with its count")
        << "canary" << QByteArray("POST") << "/broadcast/saga/s1/release"
        << sagaApiJson("{'scope':'all-unflagged','canaryCount':5}");
    QTest::newRow("cancel has no body")
        << "cancel" << QByteArray("POST") << "/broadcast/saga/s1/cancel" << QByteArray();
    QTest::newRow("redraft: ids then guidance")
        << "regenerate" << QByteArray("POST") << "/broadcast/saga/s1/regenerate"
        << sagaApiJson("{'postIds':['p1'],'guidance':'Shorter'}");
    QTest::newRow("saga and post ids are encoded into the path")
        << "encoded" << QByteArray("PATCH") << "/broadcast/saga/a%2F..%3Fb/posts/p%20%231"
        << sagaApiJson("{'skip':false}");
}

void TestSagaReviewApi::actionRequests()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    ChatRestTestHost host;
    host.fake.on(method, path, replyOf(200, sagaApiJson("{'status':'success'}")));
    const SagaReviewApi api;
    const QString s1 = QStringLiteral("s1");

    if (operation == u"skip") {
        TestAwait::awaitTask(api.patchPost(s1, QStringLiteral("p1"), true));
    } else if (operation == u"edit") {
        TestAwait::awaitTask(api.patchPost(s1, QStringLiteral("p1"), std::nullopt,
                                           SagaReviewVariables{{"name", "Ada"}, {"count", "3"}}));
    } else if (operation == u"selected-empty") {
        TestAwait::awaitTask(api.release(s1, QStringLiteral("selected"), std::nullopt, {}));
    } else if (operation == u"selected") {
        TestAwait::awaitTask(api.release(s1, QStringLiteral("selected"), std::nullopt,
                                         {QStringLiteral("p1"), QStringLiteral("p2")}));
    } else if (operation == u"canary") {
        TestAwait::awaitTask(api.release(s1, QStringLiteral("all-unflagged"), 5));
    } else if (operation == u"cancel") {
        TestAwait::awaitTask(api.cancel(s1));
    } else if (operation == u"regenerate") {
        TestAwait::awaitTask(api.regenerate(s1, QStringLiteral("Shorter"), {QStringLiteral("p1")}));
    } else {
        TestAwait::awaitTask(
            api.patchPost(QStringLiteral("a/..?b"), QStringLiteral("p #1"), false));
    }

    const auto requests = host.fake.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].method, method);
    QCOMPARE(requests[0].path, path);
    QCOMPARE(requests[0].body, body);
}

void TestSagaReviewApi::fetchReadsTheFirstPage()
{
    ChatRestTestHost host;
    host.fake.on("GET", "/broadcast/saga/s1/review",
                 replyOf(200, sagaApiSheet("{'id':'s1','status':'AWAITING','totalPosts':5.7}",
                                           "[{'channel':'sms'},{'channel':'voice','mode':'m',"
                                           "'rows':[{'postId':'p1','media':[{'type':'IMAGE'},"
                                           "{'url':'u'}]},7]}]")));

    const SagaReviewResponse sheet = TestAwait::awaitTask(SagaReviewApi().fetchReview("s1"));

    QCOMPARE(sheet.saga.totalPosts, 5);
    // The section without a mode is left out; the other keeps its place.
    QCOMPARE(sheet.sections.size(), 1);
    QCOMPARE(sheet.sections[0].channel, QStringLiteral("voice"));
    QCOMPARE(sheet.sections[0].rows.size(), 1);
    QCOMPARE(sheet.sections[0].rows[0].media.size(), 1);
    QCOMPARE(sheet.sections[0].rows[0].media[0].typeLower(), QStringLiteral("image"));
    const auto request = host.fake.requests().first();
    QCOMPARE(request.query.toString(), QStringLiteral("offset=0&limit=100"));
}

void TestSagaReviewApi::fetchFailures_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    const QString plain = QStringLiteral("Malformed saga review response for s1");
    QTest::newRow("saga without a status") << sagaApiSheet("{'id':'s1'}") << plain;
    QTest::newRow("saga that is not an object") << sagaApiSheet("'s1'") << plain;
    const QByteArray refused = sagaApiJson("{'status':'error','data':{}}");
    QTest::newRow("status other than success")
        << refused << plain + QStringLiteral(": ") + QString::fromUtf8(refused);
    const QByteArray listData = sagaApiJson("{'status':'success','data':[]}");
    QTest::newRow("data that is a list")
        << listData << plain + QStringLiteral(": ") + QString::fromUtf8(listData);
    QTest::newRow("total posts as text is a type error")
        << sagaApiSheet("{'id':'s1','status':'AWAITING','totalPosts':'5'}") << QString();
    QTest::newRow("a reply that is not an object is a type error")
        << sagaApiJson("['s1']") << QString();
}

void TestSagaReviewApi::fetchFailures()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    ChatRestTestHost host;
    host.fake.on("GET", "/broadcast/saga/s1/review", replyOf(200, body));

    if (message.isEmpty()) {
        const auto failure = raised<JsonReadError>(SagaReviewApi().fetchReview("s1"));
        QVERIFY(failure);
        QCOMPARE(failure->kind(), JsonReadError::Kind::Type);
        return;
    }
    const auto failure = raised<std::runtime_error>(SagaReviewApi().fetchReview("s1"));
    QVERIFY(failure);
    QCOMPARE(QString::fromUtf8(failure->what()), message);
}

KELD_TEST(TestSagaReviewApi);
#include "tst_saga_review_api.moc"
