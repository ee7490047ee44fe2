#include "chat_rest_test_host.h"
#include "support/test_registry.h"

#include "services/rest/pending_actions/decision_approve_error.h"
#include "services/rest/pending_actions/decision_compose_error.h"
#include "services/rest/pending_actions/decision_draft_action_api.h"

#include <QTest>
#include <QTimeZone>

using namespace ChatRestTest;

namespace {

// JSON text written with apostrophes for quotes.
QByteArray qb(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}

const DecisionDraftActionApi& api()
{
    return DecisionDraftActionApi::instance();
}

} // namespace

class TestDecisionDraftActionApi final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void composeReturnsPayload();
    void composeFailures_data();
    void composeFailures();
    void approveBody_data();
    void approveBody();
    void actionRefusals_data();
    void actionRefusals();
    void holdSendsUtc();
};

void TestDecisionDraftActionApi::composeReturnsPayload()
{
    ChatRestTestHost host;
    host.fake.on(
        "POST", "/pending-actions/p1/compose",
        replyOf(200,
                qb("{'status':'success','data':{'payload':{'phase':'draft','options':[1]}}}")));

    const JsonObject payload = TestAwait::awaitTask(api().compose("p1", "email"));

    QCOMPARE(QString::fromStdString(payload.json().dump()),
             QString(qb("{'phase':'draft','options':[1]}")));
    QCOMPARE(host.fake.requests().first().body, qb("{'channel':'email'}"));
}

void TestDecisionDraftActionApi::composeFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("fallback");
    const QString shape = QStringLiteral("Compose endpoint returned an unexpected body shape");
    QTest::newRow("success without a payload object")
        << 200 << qb("{'status':'success','data':{'payload':[]}}") << "unexpected_response" << shape
        << QString();
    QTest::newRow("status other than success") << 200 << qb("{'status':'ok','data':{'payload':{}}}")
                                               << "unexpected_response" << shape << QString();
    QTest::newRow("refusal with error word, no reason, a fallback channel")
        << 422 << qb("{'error':'channel_unavailable','fallbackChannel':'sms'}")
        << "channel_unavailable"
        << ""
        << "sms";
    QTest::newRow("refusal with an empty error word is a network error")
        << 422 << qb("{'error':''}") << "network_error"
        << "The service answered 422" << QString();
    QTest::newRow("refusal without a body") << 500 << QByteArray() << "network_error"
                                            << "The service answered 500" << QString();
}

void TestDecisionDraftActionApi::composeFailures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    QFETCH(QString, reason);
    QFETCH(QString, fallback);
    ChatRestTestHost host;
    host.fake.on("POST", "/pending-actions/p1/compose", replyOf(status, body));

    const auto failure = raised<DecisionComposeError>(api().compose("p1", "email"));

    QVERIFY(failure);
    QCOMPARE(failure->error(), error);
    QCOMPARE(failure->reason(), reason);
    QCOMPARE(failure->fallbackChannel().value_or(QString()), fallback);
    QCOMPARE(failure->fallbackChannel().has_value(), !fallback.isNull());
}

void TestDecisionDraftActionApi::approveBody_data()
{
    QTest::addColumn<QString>("draft");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("blank draft sends only the channel") << "   " << qb("{'chosenChannel':'email'}");
    QTest::newRow("no draft") << QString() << qb("{'chosenChannel':'email'}");
    QTest::newRow("draft trimmed") << "  Hi there \n"
                                   << qb("{'chosenChannel':'email','draftText':'Hi there'}");
}

void TestDecisionDraftActionApi::approveBody()
{
    QFETCH(QString, draft);
    QFETCH(QByteArray, body);
    ChatRestTestHost host;
    host.fake.on("POST", "/pending-actions/p1/approve", replyOf(200, qb("{'status':'success'}")));

    const std::optional<QString> text = draft.isNull() ? std::nullopt : std::optional(draft);
    TestAwait::awaitTask(api().approve("p1", "email", text));

    QCOMPARE(host.fake.requests().first().body, body);
}

void TestDecisionDraftActionApi::actionRefusals_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("operatorMessage");
    QTest::newRow("approve: empty message, blank operator message")
        << "approve" << qb("{'message':'','operatorMessage':'   '}")
        << "Could not send — please try again." << QString();
    QTest::newRow("approve: operator message trimmed")
        << "approve"
        << qb("{'message':'Rate limited','operatorMessage':' Try in a minute ','outcome':'held'}")
        << "Rate limited"
        << "Try in a minute";
    QTest::newRow("approve: body that is not an object")
        << "approve" << QByteArray("denied") << "Could not send — please try again." << QString();
    QTest::newRow("hold: default text")
        << "hold" << QByteArray() << "Could not put this off. Please try again." << QString();
    QTest::newRow("hold: operator message is not read")
        << "hold" << qb("{'message':'Too late','operatorMessage':'x'}") << "Too late" << QString();
    QTest::newRow("reopen: default text")
        << "reopen" << qb("{'message':7}") << "Could not bring this back. Please try again."
        << QString();
}

void TestDecisionDraftActionApi::actionRefusals()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(QString, operatorMessage);
    ChatRestTestHost host;
    host.fake.on("POST", "/pending-actions/p1/" + operation, replyOf(409, body));

    std::optional<DecisionApproveError> failure;
    if (operation == QLatin1String("approve")) {
        failure = raised<DecisionApproveError>(api().approve("p1", "email"));
    } else if (operation == QLatin1String("hold")) {
        failure = raised<DecisionApproveError>(api().hold("p1", Timestamp::nowUtc()));
    } else {
        failure = raised<DecisionApproveError>(api().reopen("p1"));
    }

    QVERIFY(failure);
    QCOMPARE(failure->message(), message);
    QCOMPARE(failure->operatorMessage().value_or(QString()), operatorMessage);
    QCOMPARE(failure->operatorMessage().has_value(), !operatorMessage.isNull());
    QCOMPARE(failure->text(), "DecisionApproveError(" + message + ")");
}

void TestDecisionDraftActionApi::holdSendsUtc()
{
    ChatRestTestHost host;
    host.fake.on("POST", "/pending-actions/p1/hold", replyOf(200, QByteArray()));
    host.fake.on("POST", "/pending-actions/p1/reopen", replyOf(200, QByteArray()));
    const QDateTime local(QDate(2025, 6, 1), QTime(14, 30), QTimeZone(7200));

    TestAwait::awaitTask(api().hold("p1", Timestamp::fromQDateTime(local)));
    TestAwait::awaitTask(api().reopen("p1"));

    const auto requests = host.fake.requests();
    QCOMPARE(requests.size(), 2);
    const Json body = requests[0].json();
    const QString until = QString::fromStdString(body.at("until").get<std::string>());
    QVERIFY2(until.startsWith(QStringLiteral("2025-06-01T12:30:00")), qPrintable(until));
    QVERIFY2(until.endsWith(u'Z'), qPrintable(until));
    QVERIFY(requests[1].body.isEmpty());
}

KELD_TEST(TestDecisionDraftActionApi);
#include "tst_decision_draft_action_api.moc"
