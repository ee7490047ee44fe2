#include "support/await_task.h"
#include "support/loopback_service_host.h"
#include "support/message_capture.h"
#include "support/test_registry.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/rest/onboarding/onboarding_step_plan_apis.h"
#include "state/onboarding/watch_plan_draft.h"
#include "utils/json_read.h"

#include <QTest>

namespace {

using Json = nlohmann::ordered_json;

QByteArray stepPlanQ(QByteArray text)
{
    return text.replace('\'', '"');
}

Json stepPlanJson(const QByteArray& apostrophed)
{
    return Json::parse(stepPlanQ(apostrophed).toStdString());
}

FakeService::Reply stepPlanReply(const QByteArray& apostrophed, int status = 200)
{
    return FakeService::Reply::bytes(stepPlanQ(apostrophed), status, "application/json");
}

const QByteArray kStandardOptions =
    "[{'label':'Few times a day','value':360},{'label':'Daily','value':1440},{'label':'Weekly',"
    "'value':10080}]";

} // namespace

class TestOnboardingConnectionWatchPlanApis final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void connectionPlanRecords()
    {
        const ConnectionPlanResponse only = ConnectionPlanResponse::fromJson(
            stepPlanJson("{'buckets':{'needed':[{'provider':'a'},7,'x']},'degraded':'true'}"));
        QCOMPARE(only.needed.size(), 1);
        const ConnectionPlanRow& row = only.needed.first();
        QCOMPARE(row.provider, QStringLiteral("a"));
        QVERIFY(row.displayName.isEmpty() && row.why.isEmpty() && row.forGoalIds.isEmpty());
        QVERIFY(!row.connectVia && !row.setupRoute && !row.assisted && !row.requested);
        QVERIFY(only.connected.isEmpty() && only.optional.isEmpty());
        QVERIFY(only.noConnectionNeeded.isEmpty() && only.derivedAt.isEmpty() && !only.degraded);

        const ConnectionPlanRow full = ConnectionPlanRow::fromJson(
            stepPlanJson("{'provider':'p','forGoalIds':['g1',3,null,'g2'],'connectVia':{'provider':"
                         "'google'},'assisted':true}"));
        QCOMPARE(full.forGoalIds, (QStringList{"g1", "g2"}));
        QVERIFY(full.connectVia);
        QCOMPARE(full.connectVia->provider, QStringLiteral("google"));
        QVERIFY(full.connectVia->product.isEmpty());
        QVERIFY(!ConnectionPlanRow::fromJson(stepPlanJson("{'connectVia':'google'}")).connectVia);

        // A text key holding another type, or goal ids that are not a list, fail the read.
        QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                 ConnectionPlanRow::fromJson(stepPlanJson("{'why':4}")));
        QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                 ConnectionPlanRow::fromJson(stepPlanJson("{'forGoalIds':'g1'}")));
        QVERIFY_THROWS_EXCEPTION(JsonReadError, ConnectionPlanResponse::fromJson(stepPlanJson(
                                                    "{'buckets':{'connected':[{'provider':1}]}}")));

        QCOMPARE(ConnectionPlanRow::fromJson(stepPlanJson("{'provider':'assisted:erp'}"))
                     .requestCategory()
                     .value_or(QString()),
                 QStringLiteral("erp"));
        QVERIFY(!ConnectionPlanRow::fromJson(stepPlanJson("{'provider':'erp'}")).requestCategory());
    }

    // Needed A and B (B also connected) and optional C skip A and C; the choice goes with them.
    void connectionAckBody_data()
    {
        QTest::addColumn<QByteArray>("plan");
        QTest::addColumn<QString>("billing");
        QTest::addColumn<QByteArray>("body");
        const QByteArray abc = "{'buckets':{'connected':[{'provider':'B'}],'needed':[{'provider':"
                               "'A'},{'provider':'B'}],'optional':[{'provider':'C'}]}}";
        QTest::newRow("skipped") << abc << QString()
                                 << QByteArray("{'skippedProviders':['A','C']}");
        QTest::newRow("skipped and none")
            << abc << "none"
            << QByteArray("{'skippedProviders':['A','C'],'choices':{'billing':'none'}}");
        QTest::newRow("nothing") << QByteArray("{}") << QString() << QByteArray("{}");
    }

    void connectionAckBody()
    {
        QFETCH(QByteArray, plan);
        QFETCH(QString, billing);
        QFETCH(QByteArray, body);
        ConnectionPlanAck ack;
        ack.skippedProviders =
            ConnectionPlanAck::skippedOf(ConnectionPlanResponse::fromJson(stepPlanJson(plan)));
        if (!billing.isEmpty()) {
            ack.choices.insert(QStringLiteral("billing"), billing);
        }
        QCOMPARE(QString::fromStdString(ack.toJson().dump()), QString::fromUtf8(stepPlanQ(body)));
    }

    void connectionPlanClient_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("409 no goals") << 409 << QByteArray("{}") << "noGoals";
        QTest::newRow("500 fails") << 500 << QByteArray("{}") << "failure";
        QTest::newRow("a list") << 200 << QByteArray("[1]") << "empty logged";
        QTest::newRow("no data object") << 200 << QByteArray("{'data':[1]}") << "empty";
        QTest::newRow("a plan") << 200
                                << QByteArray("{'status':'success','data':{'buckets':{'needed':[{"
                                              "'provider':'a'}]}}}")
                                << "one";
        QTest::newRow("wrong type fails")
            << 200 << QByteArray("{'data':{'derivedAt':5}}") << "failure";
    }

    void connectionPlanClient()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        LoopbackServiceHost host;
        host.fake.on("GET", "/onboarding/connection-plan", stepPlanReply(body, status));
        const OnboardingConnectionPlanApi api(DioClient::instance());
        MessageCapture capture;
        QString result;
        try {
            const ConnectionPlanResponse plan = TestAwait::awaitTask(api.getConnectionPlan());
            result = plan.needed.size() == 1 ? QStringLiteral("one") : QStringLiteral("empty");
        } catch (const ConnectionPlanNoGoalsException& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("ConnectionPlanNoGoalsException: no committed goals"));
            result = QStringLiteral("noGoals");
        } catch (...) {
            result = QStringLiteral("failure");
        }
        const bool logged =
            !LoopbackTest::linesStartingWith(
                 capture.lines, QStringLiteral("[ConnectionPlanApi] unexpected GET shape: "))
                 .isEmpty();
        if (logged) {
            result += QStringLiteral(" logged");
        }
        QCOMPARE(result, outcome);
    }

    void connectionAckAndAssisted()
    {
        LoopbackServiceHost host;
        host.fake.on("POST", "/onboarding/connection-plan/ack",
                     stepPlanReply("{'data':{'ackedAt':'2026-12-17T10:00:00Z'}}"));
        host.fake.on("POST", "/onboarding/assisted-connect",
                     QList<FakeService::Reply>{stepPlanReply("{'requested':true}"),
                                               stepPlanReply("{'data':{'requested':true}}")});
        const OnboardingConnectionPlanApi api(DioClient::instance());
        QCOMPARE(TestAwait::awaitTask(api.ackConnectionPlan(ConnectionPlanAck{})).ackedAt,
                 QStringLiteral("2026-12-17T10:00:00Z"));
        QCOMPARE(host.fake.requestsTo("POST", "/onboarding/connection-plan/ack").first().body,
                 QByteArray("{}"));
        QVERIFY(TestAwait::awaitTask(api.requestAssisted(QStringLiteral("erp"))));
        // Only the top-level member counts.
        QVERIFY(!TestAwait::awaitTask(api.requestAssisted(QStringLiteral("erp"))));
        QCOMPARE(host.fake.requestsTo("POST", "/onboarding/assisted-connect").first().body,
                 stepPlanQ("{'category':'erp'}"));
    }

    void watchPlanRecords()
    {
        const WatchPlanResponse warming = WatchPlanResponse::fromJson(stepPlanJson(
            "{'status':'preparing','sections':[{'key':'n','rows':[{}]}],'timezone':'UTC',"
            "'failures':[{'kind':'news','reason':'r'},3]}"));
        QVERIFY(!warming.isReady());
        QCOMPARE(warming.status, QStringLiteral("warming"));
        QVERIFY(warming.sections.isEmpty() && !warming.timezone);
        QCOMPARE(warming.failures.size(), 1);
        QVERIFY(!WatchPlanResponse::fromJson(stepPlanJson("{}")).isReady());

        const WatchPlanResponse ready = WatchPlanResponse::fromJson(stepPlanJson(
            "{'status':'ready','timezone':'Asia/Kolkata','sections':[{'key':'n','kind':'news',"
            "'rows':[{'defaultCadenceMinutes':1440.0,'cadenceOptions':[{'label':'x','value':90.7},"
            "{}],'forGoalIds':[1,'g']},{'defaultCadenceMinutes':90.7},{}]}],'automatic':[{"
            "'label':'Reviews','provider':'google'}]}"));
        QVERIFY(ready.isReady());
        QCOMPARE(ready.timezone.value_or(QString()), QStringLiteral("Asia/Kolkata"));
        QVERIFY(!ready.timezoneRegionLabel);
        const QList<WatchTableRow>& rows = ready.sections.first().rows;
        QCOMPARE(rows.at(0).defaultCadenceMinutes, 1440);
        QCOMPARE(rows.at(0).cadenceOptions.at(0).value, 90);
        QCOMPARE(rows.at(0).cadenceOptions.at(1).value, 360);
        QCOMPARE(rows.at(0).forGoalIds, QStringList{"g"});
        QCOMPARE(rows.at(1).defaultCadenceMinutes, 90);
        QCOMPARE(rows.at(2).defaultCadenceMinutes, 360);
        QCOMPARE(ready.automatic.first().label, QStringLiteral("Reviews"));

        QVERIFY_THROWS_EXCEPTION(JsonReadError, WatchPlanResponse::fromJson(stepPlanJson(
                                                    "{'status':'ready','sections':{}}")));
        QVERIFY_THROWS_EXCEPTION(
            JsonReadError, WatchPlanResponse::fromJson(
                               stepPlanJson("{'status':'ready','automatic':[{'provider':2}]}")));
        QVERIFY_THROWS_EXCEPTION(
            JsonReadError, WatchTableRow::fromJson(stepPlanJson("{'defaultCadenceMinutes':'9'}")));

        WatchPlanCommitRow bare;
        bare.kind = QStringLiteral("news");
        bare.identifier = QStringLiteral("https://a");
        QCOMPARE(QString::fromStdString(bare.toJson().dump()),
                 QString::fromUtf8(stepPlanQ("{'kind':'news','identifier':'https://a'}")));
        bare.candidateId = QStringLiteral("c");
        bare.label = QStringLiteral("A");
        bare.cadenceMinutes = 1440;
        QCOMPARE(
            QString::fromStdString(bare.toJson().dump()),
            QString::fromUtf8(stepPlanQ("{'kind':'news','identifier':'https://a','candidateId':"
                                        "'c','label':'A','cadenceMinutes':1440}")));
    }

    void watchPlanRead_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("logged");
        QTest::newRow("ready") << QByteArray("{'data':{'status':'ready'}}") << true << false;
        QTest::newRow("plan without envelope is warming")
            << QByteArray("{'status':'ready','sections':[]}") << false << false;
        QTest::newRow("a list is warming and logged") << QByteArray("[]") << false << true;
    }

    void watchPlanRead()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, ready);
        QFETCH(bool, logged);
        LoopbackServiceHost host;
        host.fake.on("GET", "/onboarding/watch-plan", stepPlanReply(body));
        const OnboardingWatchPlanApi api(DioClient::instance());
        MessageCapture capture;
        QCOMPARE(TestAwait::awaitTask(api.getWatchPlan()).isReady(), ready);
        QCOMPARE(!LoopbackTest::linesStartingWith(
                      capture.lines, QStringLiteral("[WatchPlanApi] unexpected GET shape: "))
                      .isEmpty(),
                 logged);
    }

    void watchPlanCommit_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("committed")
            << 200 << QByteArray("{'data':{'committedAt':'t1','activatedAt':'t2'}}") << "t1/t2";
        QTest::newRow("no data is a success") << 200 << QByteArray("{}") << "/";
        QTest::newRow("unreadable result is a success")
            << 200 << QByteArray("{'data':{'committedAt':1}}") << "/";
        QTest::newRow("409") << 409 << QByteArray("{}") << "conflict";
        QTest::newRow("400 message") << 400 << QByteArray("{'message':'Too many'}") << "Too many";
        QTest::newRow("400 default") << 400 << QByteArray("{}") << "Validation error";
        QTest::newRow("500") << 500 << QByteArray("{}") << "http 500";
    }

    void watchPlanCommit()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        LoopbackServiceHost host;
        host.fake.on("POST", "/onboarding/watch-plan/commit", stepPlanReply(body, status));
        const OnboardingWatchPlanApi api(DioClient::instance());
        WatchPlanCommitRow row;
        row.kind = QStringLiteral("keyword");
        row.identifier = QStringLiteral("acme");
        QString result;
        try {
            const WatchPlanCommitResult done = TestAwait::awaitTask(api.commitWatchPlan({row}));
            result = done.committedAt + u'/' + done.activatedAt.value_or(QString());
        } catch (const WatchPlanConflictException& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("WatchPlanConflictException: already activated"));
            result = QStringLiteral("conflict");
        } catch (const WatchPlanValidationException& e) {
            result = e.message;
        } catch (const DioException& e) {
            result = QStringLiteral("http ") + QString::number(e.statusCode().value_or(0));
        }
        QCOMPARE(result, outcome);
        QCOMPARE(host.fake.requestsTo("POST", "/onboarding/watch-plan/commit").first().body,
                 stepPlanQ("{'rows':[{'kind':'keyword','identifier':'acme'}]}"));
    }

    // The working copy: commit rows, the first row's cadence for added rows, the empty card's
    // kinds, and a re-read that keeps the user's work.
    void watchDraft()
    {
        const WatchPlanResponse plan = WatchPlanResponse::fromJson(stepPlanJson(
            "{'status':'ready','sections':[{'key':'news','kind':'news','title':'News','rows':[{"
            "'candidateId':'n1','label':'A','identifier':'https://a','defaultCadenceMinutes':360,"
            "'cadenceOptions':" +
            kStandardOptions +
            "},{'candidateId':'n2','identifier':'https://b'}]},"
            "{'key':'empty','kind':'news','rows':[]}]}"));
        QList<WatchDraftSection> sections = WatchPlanDraft::fromPlan(plan.sections);
        QCOMPARE(sections.size(), 1);
        sections[0].rows[0].cadenceMinutes = 1440;
        QVERIFY(!WatchPlanDraft::addToSection(sections, 0, QStringLiteral("   ")));
        QVERIFY(WatchPlanDraft::addToSection(sections, 0, QStringLiteral("  https://c  ")));
        const WatchDraftRow& added = sections.at(0).rows.at(2);
        QCOMPARE(added.title(), QStringLiteral("https://c"));
        QCOMPARE(added.cadenceMinutes, 1440);
        QVERIFY(!added.candidateId);
        sections[0].rows[1].selected = false;
        const QList<WatchPlanCommitRow> commit = WatchPlanDraft::commitRows(sections);
        QCOMPARE(commit.size(), 2);
        QCOMPARE(
            QString::fromStdString(commit.at(0).toJson().dump()),
            QString::fromUtf8(stepPlanQ("{'kind':'news','identifier':'https://a','candidateId':"
                                        "'n1','label':'A','cadenceMinutes':1440}")));

        // 720 matches no standard option.
        WatchDraftRow keyword = WatchDraftRow::added(QStringLiteral("keyword"), QStringLiteral("k"),
                                                     WatchKinds::standardOptions(), 720);
        QCOMPARE(keyword.cadenceLabel(), QStringLiteral("720m"));
        keyword.cadenceMinutes = 1440;
        QCOMPARE(keyword.cadenceLabel(), QStringLiteral("Daily"));

        // The row editor's patch: only keys of the right type.
        QVERIFY(keyword.applyPatch(
            stepPlanJson("{'label':'New','cadenceMinutes':'10','selected':false}")));
        QCOMPARE(keyword.label, QStringLiteral("New"));
        QCOMPARE(keyword.cadenceMinutes, 1440);
        QVERIFY(!keyword.selected);

        QList<WatchDraftSection> empty;
        QVERIFY(WatchPlanDraft::addToKind(empty, QStringLiteral("youtube"), QStringLiteral("ch")));
        QVERIFY(WatchPlanDraft::addToKind(empty, QStringLiteral("keyword"), QStringLiteral("kw")));
        QCOMPARE(empty.at(0).title, QStringLiteral("YouTube channels"));
        QVERIFY(empty.at(0).rows.first().cadenceOptions.isEmpty());
        QCOMPARE(empty.at(1).title, QStringLiteral("Keywords"));
        QCOMPARE(empty.at(1).rows.first().cadenceMinutes, 720);
        QVERIFY(WatchPlanDraft::addToKind(empty, QStringLiteral("keyword"), QStringLiteral("kw2")));
        QCOMPARE(empty.at(1).rows.size(), 2);

        // A re-read keeps ticks, changed cadences and added rows; it takes the service's other
        // changes.
        const WatchPlanResponse again = WatchPlanResponse::fromJson(stepPlanJson(
            "{'status':'ready','sections':[{'key':'news','kind':'news','title':'News','rows':[{"
            "'candidateId':'n1','label':'A2','identifier':'https://a','defaultCadenceMinutes':360,"
            "'cadenceOptions':" +
            kStandardOptions + "},{'candidateId':'n2','identifier':'https://b'}]}]}"));
        const QList<WatchDraftSection> merged =
            WatchPlanDraft::merged(sections, WatchPlanDraft::fromPlan(again.sections));
        QCOMPARE(merged.size(), 1);
        QCOMPARE(merged.at(0).rows.size(), 3);
        QCOMPARE(merged.at(0).rows.at(0).label, QStringLiteral("A2"));
        QCOMPARE(merged.at(0).rows.at(0).cadenceMinutes, 1440);
        QVERIFY(!merged.at(0).rows.at(1).selected);
        QCOMPARE(merged.at(0).rows.at(2).identifier, QStringLiteral("https://c"));

        QList<WatchPlanFailure> failures{
            {QStringLiteral("news")}, {QStringLiteral("calendar")}, {QStringLiteral("tiktok")}};
        QCOMPARE(WatchPlanDraft::failuresNote(failures),
                 QStringLiteral("I could not gather news feed, event date, tiktok suggestions this "
                                "time. You can add them manually below."));
    }
};

KELD_TEST(TestOnboardingConnectionWatchPlanApis);
#include "tst_onboarding_connection_watch_plan_apis.moc"
