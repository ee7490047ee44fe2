#include "chat_rest_test_host.h"
#include "support/message_capture.h"
#include "support/test_registry.h"

#include "services/rest/setup/authoring_service.h"
#include "services/rest/setup/setup_session_exception.h"
#include "services/rest/setup/setup_session_service.h"

#include <QTest>

using namespace ChatRestTest;

namespace {

// JSON text written with apostrophes for quotes.
QByteArray setupSessionsQ(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}

int failureLines(const QStringList& lines)
{
    return linesStartingWith(lines, QStringLiteral("[SetupSessionService] openSession failed: "))
        .size();
}

} // namespace

class TestSetupSessions final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requestBody_data();
    void requestBody();
    void replies_data();
    void replies();
    void unknownHintFailsBeforeRequest_data();
    void unknownHintFailsBeforeRequest();
    void authoringWithoutConversationIdFails_data();
    void authoringWithoutConversationIdFails();
};

void TestSetupSessions::requestBody_data()
{
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("empty context sends no key")
        << setupSessionsQ("{}") << "new"
        << setupSessionsQ("{'kind':'strategy','originHint':'new'}");
    QTest::newRow("context and restrategize")
        << setupSessionsQ("{'goalId':'g1','existingStrategyId':'s1'}") << "restrategize"
        << setupSessionsQ(
               "{'kind':'strategy','originHint':'restrategize','context':{'goalId':'g1','"
               "existingStrategyId':'s1'}}");
    QTest::newRow("dashboard-typed")
        << setupSessionsQ("{}") << "dashboard-typed"
        << setupSessionsQ("{'kind':'strategy','originHint':'dashboard-typed'}");
}

void TestSetupSessions::requestBody()
{
    QFETCH(QByteArray, context);
    QFETCH(QString, hint);
    QFETCH(QByteArray, body);
    ChatRestTestHost host;
    host.fake.on(
        "POST", "/setup/sessions",
        replyOf(200, setupSessionsQ("{'data':{'conversationId':'conv-9','draftEntityId':'d1'}}")));

    const QString id = TestAwait::awaitTask(
        AuthoringService().openSession(JsonObject(Json::parse(context.toStdString())), hint));

    QCOMPARE(id, QStringLiteral("conv-9"));
    QCOMPARE(host.fake.requests().first().body, body);
}

void TestSetupSessions::replies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("conversationId");
    // "SetupSessionException(...)..." for a failure.
    QTest::addColumn<QString>("failure");
    QTest::newRow("data without conversationId gives an empty id")
        << 200 << setupSessionsQ("{'data':{'draftEntityId':'d1'}}") << "" << QString();
    QTest::newRow("numeric conversation id turned into text")
        << 200 << setupSessionsQ("{'data':{'conversationId':42}}") << "42" << QString();
    QTest::newRow("success without data")
        << 200 << setupSessionsQ("{'status':'success'}") << QString()
        << "SetupSessionException(200): Empty response from setup session open";
    QTest::newRow("server error")
        << 500 << setupSessionsQ("{'message':'boom'}") << QString()
        << "SetupSessionException(null): Couldn't open setup session — try again?";
    QTest::newRow("malformed JSON")
        << 200 << setupSessionsQ("{'data':") << QString()
        << "SetupSessionException(null): Couldn't open setup session — try again?";
}

void TestSetupSessions::replies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, conversationId);
    QFETCH(QString, failure);
    ChatRestTestHost host;
    host.fake.on("POST", "/setup/sessions", Reply::bytes(body, status, "application/json"));
    MessageCapture capture;

    std::optional<SetupSessionHandle> handle;
    std::optional<QString> error;
    try {
        handle = TestAwait::awaitTask(SetupSessionService().openSession(
            JsonObject(), SetupKind::goal, SetupOriginHint::edit));
    } catch (const SetupSessionException& e) {
        error = e.text();
    }

    QCOMPARE(error.value_or(QString()), failure.isNull() ? QString() : failure);
    QCOMPARE(handle ? handle->conversationId : QString(), conversationId);
    QCOMPARE(failureLines(capture.lines), failure.isNull() ? 0 : 1);
    QCOMPARE(host.fake.requests().first().body,
             setupSessionsQ("{'kind':'goal','originHint':'edit'}"));
}

void TestSetupSessions::unknownHintFailsBeforeRequest_data()
{
    QTest::addColumn<QString>("hint");
    QTest::newRow("case differs") << "New";
    QTest::newRow("not a hint") << "later";
}

void TestSetupSessions::unknownHintFailsBeforeRequest()
{
    QFETCH(QString, hint);
    ChatRestTestHost host;

    const auto failure =
        raised<SetupSessionException>(AuthoringService().openSession(JsonObject(), hint));

    QVERIFY(failure);
    QCOMPARE(failure->message(), "Unknown origin hint: " + hint);
    QVERIFY(!failure->statusCode());
    QVERIFY(host.fake.requests().isEmpty());
}

void TestSetupSessions::authoringWithoutConversationIdFails_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("id absent") << setupSessionsQ("{'data':{'draftEntityId':'d1'}}");
    QTest::newRow("id empty") << setupSessionsQ("{'data':{'conversationId':''}}");
}

void TestSetupSessions::authoringWithoutConversationIdFails()
{
    QFETCH(QByteArray, body);
    ChatRestTestHost host;
    host.fake.on("POST", "/setup/sessions", Reply::bytes(body, 200, "application/json"));

    const auto failure =
        raised<SetupSessionException>(AuthoringService().openSession(JsonObject(), "new"));

    QVERIFY(failure);
    QCOMPARE(failure->message(), QStringLiteral("Couldn't open setup session — try again?"));
}

KELD_TEST(TestSetupSessions);
#include "tst_setup_sessions.moc"
