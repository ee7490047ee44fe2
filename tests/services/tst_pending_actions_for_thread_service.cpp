#include "chat_rest_test_host.h"
#include "support/message_capture.h"
#include "support/test_registry.h"

#include "models/pending_action_snapshot.h"
#include "services/net/dio_exception.h"
#include "services/rest/pending_actions/pending_action_api_error.h"
#include "services/rest/pending_actions/pending_actions_for_thread_service.h"

#include <QSignalSpy>
#include <QTest>

#include <chrono>

using namespace ChatRestTest;
using namespace std::chrono_literals;

namespace {

// JSON text written with apostrophes for quotes.
QByteArray pendingActionsForThreadServiceQ(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}

PendingActionSnapshot snapshotOf(const QByteArray& json)
{
    return PendingActionSnapshot::fromJson(Json::parse(json.toStdString()));
}

QStringList statusesOf(const PendingActionsForThreadService& service)
{
    QStringList statuses;
    for (const PendingActionSnapshot& item : service.items()) {
        statuses.append(item.id() + u'=' + item.status() +
                        (item.inFlight() ? QStringLiteral("*") : QString()));
    }
    return statuses;
}

const QString kList = QStringLiteral("/pending-actions");

// One pending draft p1 and one approved p2, as the service lists them.
const QByteArray kTwoItems = pendingActionsForThreadServiceQ(
    "{'status':'success','data':{'items':[{'id':'p1','status':'PENDING',"
    "'payload':{'draftText':'Hi'}},"
    "{'id':'p2','status':'APPROVED'}]}}");

// A loaded service over the thread "t1" of WhatsApp.
void load(ChatRestTestHost& host, PendingActionsForThreadService& service)
{
    host.fake.on("GET", kList, replyOf(200, kTwoItems));
    TestAwait::awaitTask(service.refresh());
    host.fake.clearRequests();
}

} // namespace

class TestPendingActionsForThreadService final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void snapshotReading();
    void snapshotDisplay_data();
    void snapshotDisplay();
    void refreshReadsTheList();
    void refreshReplies_data();
    void refreshReplies();
    void refreshIsSingleFlight();
    void approveShowsInFlightThenServerStatus();
    void acceptedVerdictSettlesWhenRefreshFails();
    void refusals_data();
    void refusals();
    void unknownOrBusyIdSendsNothing();
    void declineBody_data();
    void declineBody();
    void idsArePercentEncoded();
    void disposeDuringApprove();
    void upsertReplacesOrAppends();
};

void TestPendingActionsForThreadService::snapshotReading()
{
    const Timestamp before = Timestamp::now();
    const PendingActionSnapshot blank =
        snapshotOf(pendingActionsForThreadServiceQ("{'id':42,'status':null,'createdAt':''}"));
    QCOMPARE(blank.id(), QStringLiteral("42"));
    QCOMPARE(blank.status(), QStringLiteral("PENDING"));
    QVERIFY(blank.createdAt() >= before);
    QVERIFY(blank.payload().isEmpty());
    QVERIFY(!blank.inFlight());
    QVERIFY(!blank.rejectionReason());

    const PendingActionSnapshot full = snapshotOf(pendingActionsForThreadServiceQ(
        "{'id':'p1','status':'REJECTED','createdAt':'2026-03-01T10:00:00Z',"
        "'rejectionReason':'too late','payload':{'draftText':'Hello','x':[1]}}"));
    QCOMPARE(full.createdAt(), *Timestamp::parseIso8601(QStringLiteral("2026-03-01T10:00:00Z")));
    QVERIFY(!full.createdAt().isUtc());
    QCOMPARE(full.rejectionReason().value_or(QString()), QStringLiteral("too late"));
    QCOMPARE(full.draftText().value_or(QString()), QStringLiteral("Hello"));

    const PendingActionSnapshot copy = full.copyWith(QStringLiteral("APPROVED"));
    QCOMPARE(copy.status(), QStringLiteral("APPROVED"));
    QVERIFY(copy.inFlight());
    QCOMPARE(copy.id(), full.id());
    QCOMPARE(copy.createdAt(), full.createdAt());
    QVERIFY(copy.payload() == full.payload());
    QCOMPARE(copy.rejectionReason(), full.rejectionReason());
}

void TestPendingActionsForThreadService::snapshotDisplay_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("channelDisplay");
    QTest::newRow("blank name falls back to the phone")
        << pendingActionsForThreadServiceQ(
               "{'contactDisplay':'   ','contactPhone':'+15550100','platform':'WHATSAPP'}")
        << "+15550100"
        << "whatsapp"
        << "WhatsApp";
    QTest::newRow("name kept untrimmed, channel word wins over platform")
        << pendingActionsForThreadServiceQ(
               "{'contactDisplay':' Ana ','channel':'messenger','platform':'INSTAGRAM'}")
        << " Ana "
        << "messenger"
        << "Messenger";
    QTest::newRow("instagram") << pendingActionsForThreadServiceQ(
                                      "{'contactPhone':7,'platform':'Instagram'}")
                               << "this contact"
                               << "instagram"
                               << "Instagram DM";
    QTest::newRow("facebook") << pendingActionsForThreadServiceQ("{'channel':'facebook'}")
                              << "this contact"
                              << "facebook"
                              << "Messenger";
    QTest::newRow("empty channel and platform")
        << pendingActionsForThreadServiceQ("{'channel':'','platform':''}") << "this contact"
        << QString() << "this channel";
    QTest::newRow("nothing") << pendingActionsForThreadServiceQ("{}") << "this contact" << QString()
                             << "this channel";
    QTest::newRow("unknown channel")
        << pendingActionsForThreadServiceQ("{'channel':'sms'}") << "this contact"
        << "sms"
        << "this channel";
}

void TestPendingActionsForThreadService::snapshotDisplay()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, recipient);
    QFETCH(QString, channel);
    QFETCH(QString, channelDisplay);
    const PendingActionSnapshot snapshot = snapshotOf("{\"payload\":" + payload + "}");
    QCOMPARE(snapshot.recipientDisplay(), recipient);
    QCOMPARE(snapshot.channel().value_or(QString()), channel);
    QCOMPARE(snapshot.channel().has_value(), !channel.isNull());
    QCOMPARE(snapshot.channelDisplay(), channelDisplay);
}

void TestPendingActionsForThreadService::refreshReadsTheList()
{
    ChatRestTestHost host;
    host.fake.on(
        "GET", kList,
        replyOf(200, pendingActionsForThreadServiceQ(
                         "{'status':'success','data':{'items':[{'id':'p1'},3,'x',{'id':'p2'}]}}")));
    PendingActionsForThreadService service(QStringLiteral("whatsapp"), QStringLiteral("t 1"));
    QSignalSpy changed(&service, &PendingActionsForThreadService::changed);

    TestAwait::awaitTask(service.refresh());

    QCOMPARE(statusesOf(service), QStringList({"p1=PENDING", "p2=PENDING"}));
    QVERIFY(service.hasLoaded());
    QVERIFY(changed.count() >= 1);
    const QUrlQuery& query = host.fake.requests().first().query;
    QCOMPARE(query.queryItemValue("actionType"), QStringLiteral("DM_REPLY"));
    QCOMPARE(query.queryItemValue("threadId", QUrl::FullyDecoded), QStringLiteral("t 1"));
    QCOMPARE(query.queryItemValue("platform"), QStringLiteral("whatsapp"));
    QCOMPARE(query.queryItemValue("status", QUrl::FullyDecoded),
             QStringLiteral("PENDING,APPROVED,REJECTED,EXPIRED,SUPERSEDED"));
    QCOMPARE(query.queryItemValue("limit"), QStringLiteral("10"));
}

void TestPendingActionsForThreadService::refreshReplies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("logged");
    const QStringList kept = {"p1=PENDING", "p2=APPROVED"};
    QTest::newRow("items not a list empties the list")
        << 200 << pendingActionsForThreadServiceQ("{'status':'success','data':{'items':{}}}")
        << QStringList() << false;
    QTest::newRow("no status keeps the list")
        << 200 << pendingActionsForThreadServiceQ("{'data':{'items':[]}}") << kept << false;
    QTest::newRow("a list body keeps the list")
        << 200 << pendingActionsForThreadServiceQ("[]") << kept << false;
    QTest::newRow("malformed JSON keeps the list")
        << 200 << pendingActionsForThreadServiceQ("{'status':") << kept << true;
    QTest::newRow("401 keeps the list")
        << 401 << pendingActionsForThreadServiceQ("{'message':'expired'}") << kept << true;
    QTest::newRow("500 keeps the list") << 500 << QByteArray() << kept << true;
}

void TestPendingActionsForThreadService::refreshReplies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, items);
    QFETCH(bool, logged);
    ChatRestTestHost host;
    PendingActionsForThreadService service(QStringLiteral("whatsapp"), QStringLiteral("t1"));
    load(host, service);
    host.fake.on("GET", kList, replyOf(status, body));
    MessageCapture capture;

    TestAwait::awaitTask(service.refresh());

    QCOMPARE(statusesOf(service), items);
    QVERIFY(service.hasLoaded());
    QCOMPARE(linesStartingWith(capture.lines, "[PendingActionsForThreadService] refresh failed: ")
                 .size(),
             logged ? 1 : 0);
}

void TestPendingActionsForThreadService::refreshIsSingleFlight()
{
    ChatRestTestHost host;
    host.fake.on("GET", kList, replyOf(200, kTwoItems).withDelay(150ms));
    PendingActionsForThreadService service(QStringLiteral("whatsapp"), QStringLiteral("t1"));

    QCoro::Task<void> first = service.refresh();
    QCoro::Task<void> second = service.refresh();
    TestAwait::awaitTask(std::move(second));

    // The joined call returns only once the list has arrived.
    QCOMPARE(statusesOf(service), QStringList({"p1=PENDING", "p2=APPROVED"}));
    TestAwait::awaitTask(std::move(first));
    QCOMPARE(host.fake.count("GET", kList), 1);

    TestAwait::awaitTask(service.refresh());
    QCOMPARE(host.fake.count("GET", kList), 2);
}

void TestPendingActionsForThreadService::approveShowsInFlightThenServerStatus()
{
    ChatRestTestHost host;
    PendingActionsForThreadService service(QStringLiteral("whatsapp"), QStringLiteral("t1"));
    load(host, service);
    host.fake.on(
        "POST", "/pending-actions/p1/approve",
        replyOf(200, pendingActionsForThreadServiceQ("{'status':'success'}")).withDelay(100ms));
    host.fake.on(
        "GET", kList,
        replyOf(200, pendingActionsForThreadServiceQ(
                         "{'status':'success','data':{'items':[{'id':'p1','status':'APPROVED'},"
                         "{'id':'p2','status':'APPROVED'}]}}")));

    QCoro::Task<void> approving = service.approve(QStringLiteral("p1"));
    QCOMPARE(statusesOf(service), QStringList({"p1=APPROVED*", "p2=APPROVED"}));
    QVERIFY(service.inFlightIds().contains(QStringLiteral("p1")));
    TestAwait::awaitTask(std::move(approving));

    QCOMPARE(statusesOf(service), QStringList({"p1=APPROVED", "p2=APPROVED"}));
    QVERIFY(service.inFlightIds().isEmpty());
    const auto requests = host.fake.requests();
    QCOMPARE(requests.size(), 2);
    QVERIFY(requests[0].body.isEmpty());
    QCOMPARE(requests[1].path, kList);
}

void TestPendingActionsForThreadService::acceptedVerdictSettlesWhenRefreshFails()
{
    ChatRestTestHost host;
    PendingActionsForThreadService service(QStringLiteral("whatsapp"), QStringLiteral("t1"));
    load(host, service);
    host.fake.on("POST", "/pending-actions/p1/reject",
                 replyOf(200, pendingActionsForThreadServiceQ("{'status':'success'}")));
    host.fake.on("GET", kList, replyOf(503, QByteArray()));

    TestAwait::awaitTask(
        service.decline(QStringLiteral("p1"), QStringLiteral("user-sent-own-message")));

    // The card no longer reads "Sending…"; the next refresh brings the service's word.
    QCOMPARE(statusesOf(service), QStringList({"p1=REJECTED", "p2=APPROVED"}));
}

void TestPendingActionsForThreadService::refusals_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<int>("errorStatus");
    QTest::newRow("approve: 409 already handled")
        << "approve" << 409
        << pendingActionsForThreadServiceQ(
               "{'message':'Already handled','outcome':'pa_not_pending'}")
        << "Already handled"
        << "pa_not_pending" << 409;
    QTest::newRow("approve: 409 without a body")
        << "approve" << 409 << QByteArray() << "Could not approve the draft" << QString() << 409;
    QTest::newRow("approve: empty message, window closed")
        << "approve" << 422
        << pendingActionsForThreadServiceQ("{'message':'','outcome':'window_closed'}")
        << "Could not approve the draft"
        << "window_closed" << 422;
    QTest::newRow("approve: 500 with a text body")
        << "approve" << 500 << QByteArray("upstream down") << "Could not approve the draft"
        << QString() << 500;
    QTest::newRow("decline: 401") << "decline" << 401
                                  << pendingActionsForThreadServiceQ("{'message':'Sign in again'}")
                                  << "Sign in again" << QString() << 401;
    QTest::newRow("decline: connection dropped")
        << "decline" << 0 << QByteArray() << "Could not decline the draft" << QString() << -1;
}

void TestPendingActionsForThreadService::refusals()
{
    QFETCH(QString, verb);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(QString, outcome);
    QFETCH(int, errorStatus);
    ChatRestTestHost host;
    PendingActionsForThreadService service(QStringLiteral("whatsapp"), QStringLiteral("t1"));
    load(host, service);
    const QString path =
        "/pending-actions/p1/" + QString(verb == u"approve" ? "approve" : "reject");
    host.fake.on("POST", path, status == 0 ? Reply::dropped() : replyOf(status, body));
    MessageCapture capture;

    const auto failure =
        raised<PendingActionApiError>(verb == u"approve" ? service.approve(QStringLiteral("p1"))
                                                         : service.decline(QStringLiteral("p1")));

    QVERIFY(failure);
    QCOMPARE(failure->message(), message);
    QCOMPARE(failure->outcome().value_or(QString()), outcome);
    QCOMPARE(failure->outcome().has_value(), !outcome.isNull());
    QCOMPARE(failure->status().value_or(-1), errorStatus);
    // The draft is back as it was, ready to be acted on again; nothing was refreshed.
    QCOMPARE(statusesOf(service), QStringList({"p1=PENDING", "p2=APPROVED"}));
    QCOMPARE(service.items().first().draftText().value_or(QString()), QStringLiteral("Hi"));
    QVERIFY(service.inFlightIds().isEmpty());
    QCOMPARE(host.fake.count("GET", kList), 0);
    QCOMPARE(
        linesStartingWith(capture.lines, "[PendingActionsForThreadService] " + verb + " failed: ")
            .size(),
        1);
}

void TestPendingActionsForThreadService::unknownOrBusyIdSendsNothing()
{
    ChatRestTestHost host;
    PendingActionsForThreadService service(QStringLiteral("whatsapp"), QStringLiteral("t1"));
    load(host, service);
    host.fake.on("POST", "/pending-actions/*",
                 replyOf(200, pendingActionsForThreadServiceQ("{}")).withDelay(100ms));

    TestAwait::awaitTask(service.approve(QStringLiteral("nope")));
    QVERIFY(host.fake.requests().isEmpty());

    // A second tap on the same card while the first runs does nothing; another card runs.
    QCoro::Task<void> first = service.approve(QStringLiteral("p1"));
    TestAwait::awaitTask(service.decline(QStringLiteral("p1")));
    QCoro::Task<void> other = service.decline(QStringLiteral("p2"));
    TestAwait::awaitTask(std::move(first));
    TestAwait::awaitTask(std::move(other));
    QCOMPARE(host.fake.count("POST", "/pending-actions/p1/approve"), 1);
    QCOMPARE(host.fake.count("POST", "/pending-actions/p1/reject"), 0);
    QCOMPARE(host.fake.count("POST", "/pending-actions/p2/reject"), 1);
}

void TestPendingActionsForThreadService::declineBody_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("no reason") << QString() << pendingActionsForThreadServiceQ("{}");
    QTest::newRow("the composer's own send")
        << "user-sent-own-message"
        << pendingActionsForThreadServiceQ("{'reason':'user-sent-own-message'}");
}

void TestPendingActionsForThreadService::declineBody()
{
    QFETCH(QString, reason);
    QFETCH(QByteArray, body);
    ChatRestTestHost host;
    PendingActionsForThreadService service(QStringLiteral("whatsapp"), QStringLiteral("t1"));
    load(host, service);
    host.fake.on("POST", "/pending-actions/p1/reject",
                 replyOf(200, pendingActionsForThreadServiceQ("{'status':'success'}")));

    const std::optional<QString> given = reason.isNull() ? std::nullopt : std::optional(reason);
    TestAwait::awaitTask(service.decline(QStringLiteral("p1"), given));

    QCOMPARE(host.fake.requestsTo("POST", "/pending-actions/p1/reject").first().body, body);
}

void TestPendingActionsForThreadService::idsArePercentEncoded()
{
    ChatRestTestHost host;
    PendingActionsForThreadService service(QStringLiteral("whatsapp"), QStringLiteral("t1"));
    host.fake.on(
        "GET", kList,
        replyOf(200, pendingActionsForThreadServiceQ(
                         "{'status':'success','data':{'items':[{'id':'a/../b c'},{'id':''}]}}")));
    TestAwait::awaitTask(service.refresh());
    host.fake.on("POST", "/pending-actions/a%2F..%2Fb%20c/approve",
                 replyOf(200, pendingActionsForThreadServiceQ("{}")));

    TestAwait::awaitTask(service.approve(QStringLiteral("a/../b c")));
    QCOMPARE(host.fake.count("POST", "/pending-actions/a%2F..%2Fb%20c/approve"), 1);

    // An id that cannot be a path segment is refused before anything is sent.
    host.fake.clearRequests();
    const auto failure = raised<PendingActionApiError>(service.approve(QString()));
    QVERIFY(failure);
    QCOMPARE(failure->message(), QStringLiteral("Could not approve the draft"));
    QVERIFY(host.fake.requests().isEmpty());
    QCOMPARE(service.items().last().status(), QStringLiteral("PENDING"));
}

void TestPendingActionsForThreadService::disposeDuringApprove()
{
    ChatRestTestHost host;
    auto service = std::make_unique<PendingActionsForThreadService>(QStringLiteral("whatsapp"),
                                                                    QStringLiteral("t1"));
    load(host, *service);
    host.fake.on("POST", "/pending-actions/p1/approve",
                 replyOf(409, pendingActionsForThreadServiceQ("{}")).withDelay(100ms));
    QSignalSpy changed(service.get(), &PendingActionsForThreadService::changed);

    QCoro::Task<void> approving = service->approve(QStringLiteral("p1"));
    QCOMPARE(changed.count(), 1);
    service->dispose();
    QVERIFY(service->isDisposed());
    // The raw failure reaches the caller; nothing notifies or changes after dispose.
    QVERIFY(raised<DioException>(std::move(approving)));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(statusesOf(*service), QStringList({"p1=APPROVED*", "p2=APPROVED"}));
    TestAwait::awaitTask(service->refresh());
    QCOMPARE(host.fake.count("GET", kList), 0);

    // Deleting the service while a call runs is safe too.
    PendingActionsForThreadService* raw = new PendingActionsForThreadService("whatsapp", "t1");
    host.fake.on("GET", kList, replyOf(200, kTwoItems).withDelay(100ms));
    QCoro::Task<void> refreshing = raw->refresh();
    delete raw;
    TestAwait::awaitTask(std::move(refreshing));
}

void TestPendingActionsForThreadService::upsertReplacesOrAppends()
{
    ChatRestTestHost host;
    PendingActionsForThreadService service(QStringLiteral("whatsapp"), QStringLiteral("t1"));
    QSignalSpy changed(&service, &PendingActionsForThreadService::changed);

    service.upsertSnapshot(
        snapshotOf(pendingActionsForThreadServiceQ("{'id':'p9','payload':{'draftText':'one'}}")));
    QVERIFY(service.hasLoaded());
    service.upsertSnapshot(snapshotOf(pendingActionsForThreadServiceQ("{'id':'p8'}")));
    service.upsertSnapshot(
        snapshotOf(pendingActionsForThreadServiceQ("{'id':'p9','payload':{'draftText':'two'}}")));

    QCOMPARE(statusesOf(service), QStringList({"p9=PENDING", "p8=PENDING"}));
    QCOMPARE(service.items().first().draftText().value_or(QString()), QStringLiteral("two"));
    QCOMPARE(changed.count(), 3);
    service.dispose();
    service.upsertSnapshot(snapshotOf(pendingActionsForThreadServiceQ("{'id':'p7'}")));
    QCOMPARE(service.items().size(), 2);
}

KELD_TEST(TestPendingActionsForThreadService);
#include "tst_pending_actions_for_thread_service.moc"
