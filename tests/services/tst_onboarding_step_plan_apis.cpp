#include "support/await_task.h"
#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "models/onboarding_step_plan_records.h"
#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/rest/onboarding/onboarding_step_plan_apis.h"
#include "utils/json_read.h"

#include <QLocale>
#include <QTest>

namespace StepPlanApiTest {

using Json = nlohmann::ordered_json;

QByteArray q(QByteArray text)
{
    return text.replace('\'', '"');
}

Json json(const QByteArray& apostrophed)
{
    return Json::parse(q(apostrophed).toStdString());
}

FakeService::Reply reply(const QByteArray& apostrophed, int status = 200)
{
    return FakeService::Reply::bytes(q(apostrophed), status, "application/json");
}

// A plan with a source section that must connect its one provider, a section of dates and a
// section whose connect is any one of two providers.
const QByteArray kPlan =
    "{'data':{'timezone':{'label':'India','iana':'Asia/Kolkata'},'sections':[{'key':'news',"
    "'title':'News','helpsWith':{'line':'What the press says','goalIds':['g1']},'connect':{"
    "'mode':'single','providers':[{'provider':'google','displayName':'Google'}]},'rows':[{"
    "'rowId':'n1','source':'Acme press','identifier':'acme','cadenceMinutes':60,"
    "'cadenceOptions':[{'label':'Hourly','value':60},{'label':'Daily','value':1440}],'why':'You "
    "asked'},{'rowId':'n2','source':'Trade weekly'},7]},{'key':'dates','title':'Dates','rows':[{"
    "'rowId':'d1','title':'Launch','date':'2026-03-01','recurrence':'yearly','cadenceMinutes':"
    "'x'}]},{'key':'social','title':'Social','connect':{'mode':'choice','providers':[{"
    "'provider':'x','displayName':'X'},{'provider':'ig','displayName':'Instagram','connected':"
    "true}]}}],'catalog':[{'key':'crm','title':'Your CRM','mode':'fde'},'junk'],'warming':"
    "true}}";

QList<TrackingSectionDraft> drafts(const TrackingPlanResponse& plan)
{
    QList<TrackingSectionDraft> out;
    for (const TrackingSectionDto& section : plan.sections) {
        out.append(TrackingSectionDraft::fromApi(section));
    }
    return out;
}

} // namespace StepPlanApiTest

using namespace StepPlanApiTest;

class TestOnboardingStepPlanApis final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void trackingPlanReads()
    {
        const TrackingPlanResponse plan = TrackingPlanResponse::fromJson(json(kPlan)["data"]);
        QCOMPARE(plan.timezoneLabel, QStringLiteral("India"));
        QVERIFY(plan.warming);
        QCOMPARE(plan.sections.size(), 3);
        const TrackingSectionDto& news = plan.sections.at(0);
        QCOMPARE(news.line, QStringLiteral("What the press says"));
        QCOMPARE(news.mode.value_or(QString()), QStringLiteral("single"));
        QCOMPARE(news.rows.size(), 2);
        QCOMPARE(news.rows.at(0).cadenceOptions.size(), 2);
        QVERIFY(!news.rows.at(1).cadenceMinutes);
        QVERIFY(news.rows.at(1).ticked);
        // The dates section reads its rows in their own shape: the wrong-typed cadence is not
        // even looked at.
        const TrackingRow& date = plan.sections.at(1).rows.first();
        QVERIFY(date.isDate);
        QCOMPARE(date.source, QStringLiteral("Launch"));
        QVERIFY(!date.cadenceMinutes);
        QVERIFY(!plan.sections.at(1).mode);
        QCOMPARE(plan.catalog.size(), 1);
        QVERIFY(plan.catalog.first().isFde());

        const TrackingRow fraction = TrackingRow::fromJson(
            json("{'cadenceMinutes':90.7,'cadenceOptions':[{'label':'x'}]}"), false);
        QCOMPARE(fraction.cadenceMinutes.value_or(-1), qint64(90));
        QCOMPARE(fraction.cadenceOptions.first().value, qint64(0));
        QVERIFY(!TrackingPlanResponse::fromJson(json("{'warming':'true'}")).warming);
        const TrackingPlanResponse bare = TrackingPlanResponse::fromJson(json("{}"));
        QCOMPARE(bare.timezoneIana, QStringLiteral("UTC"));
        QVERIFY(bare.timezoneLabel.isEmpty());
        QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                 TrackingPlanResponse::fromJson(json("{'timezone':'UTC'}")));
        QVERIFY_THROWS_EXCEPTION(
            JsonReadError, TrackingPlanResponse::fromJson(json("{'sections':[{'rows':{}}]}")));
    }

    void trackingGetShapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("sections");
        QTest::addColumn<bool>("warming");
        QTest::newRow("a list is the empty plan") << QByteArray("[1,2]") << 0 << false;
        QTest::newRow("a text is the empty plan") << QByteArray("'hello'") << 0 << false;
        QTest::newRow("no data: the body")
            << QByteArray("{'sections':[{}],'warming':true}") << 1 << true;
        QTest::newRow("data object") << QByteArray("{'data':{'sections':[{},{}]}}") << 2 << false;
    }

    void trackingGetShapes()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, sections);
        QFETCH(bool, warming);
        LoopbackServiceHost host;
        host.fake.on("GET", "/onboarding/tracking-plan", reply(body));
        const OnboardingTrackingPlanApi api(DioClient::instance());
        const TrackingPlanResponse plan = TestAwait::awaitTask(api.getTrackingPlan());
        QCOMPARE(plan.sections.size(), sections);
        QCOMPARE(plan.warming, warming);
    }

    void connectSatisfied_data()
    {
        QTest::addColumn<QByteArray>("connect");
        QTest::addColumn<bool>("satisfied");
        QTest::newRow("no connect") << QByteArray() << true;
        QTest::newRow("mode without providers") << QByteArray("{'mode':'single'}") << true;
        QTest::newRow("choice, one of two")
            << QByteArray("{'mode':'choice','providers':[{'provider':'a'},{'provider':'b','"
                          "connected':true}]}")
            << true;
        QTest::newRow("choice, none")
            << QByteArray("{'mode':'choice','providers':[{'provider':'a'},{'provider':'b'}]}")
            << false;
        QTest::newRow("single, not connected")
            << QByteArray("{'mode':'single','providers':[{'provider':'a'}]}") << false;
        QTest::newRow("other mode needs every one")
            << QByteArray("{'mode':'all','providers':[{'provider':'a','connected':true},{'provider'"
                          ":'b'}]}")
            << false;
    }

    void connectSatisfied()
    {
        QFETCH(QByteArray, connect);
        QFETCH(bool, satisfied);
        const QByteArray section =
            connect.isEmpty() ? QByteArray("{'key':'s'}") : "{'key':'s','connect':" + connect + "}";
        const TrackingSectionDraft draft =
            TrackingSectionDraft::fromApi(TrackingSectionDto::fromJson(json(section)));
        QCOMPARE(draft.isConnectSatisfied(), satisfied);
        QCOMPARE(draft.toCommitJson().contains("connectSkipped"), !satisfied);
    }

    // The commit sends every service row (cadence null when it has none, none in the dates
    // section), the user's rows under "added", and "connectSkipped" only for an unsatisfied
    // connect.
    void trackingCommitBody()
    {
        LoopbackServiceHost host;
        host.fake.on("POST", "/onboarding/tracking-plan/commit",
                     reply("{'data':{'watchRowsCommitted':2.9,'connectSkipped':['news']}}"));
        QList<TrackingSectionDraft> sections =
            drafts(TrackingPlanResponse::fromJson(json(kPlan)["data"]));
        sections[0].rows[0].ticked = false;
        sections[0].rows.append(
            TrackingRowDraft::customRow(std::nullopt, {}, QStringLiteral("acme.com")));
        sections[0].rows.append(TrackingRowDraft::customRow(30, {}, QStringLiteral("#acme")));
        sections[1].rows.append(TrackingRowDraft::customDate(
            QDate(2026, 4, 2).toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("Open day")));
        const OnboardingTrackingPlanApi api(DioClient::instance());
        const TrackingPlanCommitResult result =
            TestAwait::awaitTask(api.commitTrackingPlan(trackingCommitSections(sections)));
        QCOMPARE(result.watchRowsCommitted, qint64(2));
        QCOMPARE(result.connectSkipped, QStringList{QStringLiteral("news")});
        QCOMPARE(host.fake.requestsTo("POST", "/onboarding/tracking-plan/commit").first().body,
                 q("{'sections':[{'key':'news','rows':[{'rowId':'n1','ticked':false,"
                   "'cadenceMinutes':60},{'rowId':'n2','ticked':true,'cadenceMinutes':null}],"
                   "'added':[{'source':'acme.com','identifier':'acme.com'},{'source':'#acme',"
                   "'identifier':'#acme','cadenceMinutes':30}],'connectSkipped':true},{'key':"
                   "'dates','rows':[{'rowId':'d1','ticked':true}],'added':[{'title':'Open day',"
                   "'date':'2026-04-02','recurrence':'one-time'}]},{'key':'social','rows':[],"
                   "'added':[]}]}"));
        QCOMPARE(trackingTickedTotal(sections), 5);
    }

    void trackingCommitOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("425 warming")
            << 425 << QByteArray("{}") << "TrackingPlanWarmingException: pool still warming";
        QTest::newRow("409 conflict")
            << 409 << QByteArray("{}") << "TrackingPlanConflictException: already committed";
        QTest::newRow("500 unchanged") << 500 << QByteArray("{}") << "http 500";
        QTest::newRow("a list is the zero result") << 200 << QByteArray("[]") << "zero";
        QTest::newRow("a wrong type fails") << 200 << QByteArray("{'datesAdded':'2'}") << "read";
    }

    void trackingCommitOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        LoopbackServiceHost host;
        host.fake.on("POST", "/onboarding/tracking-plan/commit", reply(body, status));
        const OnboardingTrackingPlanApi api(DioClient::instance());
        QString got;
        try {
            const TrackingPlanCommitResult result =
                TestAwait::awaitTask(api.commitTrackingPlan(Json::array()));
            got = result.committedAt.isEmpty() && result.datesAdded == 0 ? QStringLiteral("zero")
                                                                         : QStringLiteral("some");
        } catch (const OnboardingPlanError& error) {
            got = error.text();
        } catch (const DioException& error) {
            got = QStringLiteral("http ") + QString::number(error.statusCode().value_or(0));
        } catch (const JsonReadError&) {
            got = QStringLiteral("read");
        }
        QCOMPARE(got, outcome);
        QCOMPARE(host.fake.requestsTo("POST", "/onboarding/tracking-plan/commit").first().body,
                 q("{'sections':[]}"));
    }

    // A reload keeps the user's ticks, cadences, added rows and connected providers on what it
    // finds again, and takes everything else from the service.
    void reloadKeepsEdits()
    {
        QList<TrackingSectionDraft> edited =
            drafts(TrackingPlanResponse::fromJson(json(kPlan)["data"]));
        edited[0].rows[0].ticked = false;
        edited[0].rows[0].cadenceMinutes = 1440;
        edited[0].rows.append(
            TrackingRowDraft::customRow(std::nullopt, {}, QStringLiteral("mine")));
        edited[0].providers[0].connected = true;
        const TrackingPlanResponse reloaded = TrackingPlanResponse::fromJson(json(
            "{'sections':[{'key':'social','rows':[{'rowId':'s1','source':'New'}]},{'key':'news',"
            "'connect':{'mode':'single','providers':[{'provider':'google'}]},'rows':[{'rowId':"
            "'n3','source':'Fresh'},{'rowId':'n1','source':'Acme press, renamed','cadenceMinutes':"
            "60}]}]}"));
        const QList<TrackingSectionDraft> merged = mergeTrackingDrafts(edited, reloaded);
        QCOMPARE(merged.size(), 2);
        QCOMPARE(merged.at(0).key, QStringLiteral("social"));
        const TrackingSectionDraft& news = merged.at(1);
        QCOMPARE(news.rows.size(), 3);
        QCOMPARE(news.rows.at(0).rowId, QStringLiteral("n3"));
        QVERIFY(news.rows.at(0).ticked);
        QCOMPARE(news.rows.at(1).source, QStringLiteral("Acme press, renamed"));
        QVERIFY(!news.rows.at(1).ticked);
        QCOMPARE(news.rows.at(1).cadenceMinutes.value_or(-1), qint64(1440));
        QVERIFY(news.rows.at(2).isCustom);
        QVERIFY(news.providers.first().connected);
        QVERIFY(news.isConnectSatisfied());
    }

    void trackingTexts()
    {
        QCOMPARE(trackingAddHintForSection(QStringLiteral("twitter")),
                 QStringLiteral("Add an X handle"));
        QCOMPARE(trackingAddHintForSection(QStringLiteral("weather")),
                 QStringLiteral("Add something to watch"));
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(formatTrackingDate(QStringLiteral("2026-03-01")), QStringLiteral("Mar 1, 2026"));
        QCOMPARE(formatTrackingDate(QStringLiteral("next spring")), QStringLiteral("next spring"));
        QCOMPARE(formatTrackingDate(std::nullopt), QString());
        QCOMPARE(formatTrackingDate(QString()), QString());
        QLocale::setDefault(before);
        const TrackingRowDraft date =
            TrackingRowDraft::customDate(QStringLiteral("2026-04-02"), QStringLiteral("Open day"));
        QCOMPARE(date.displayText(), QStringLiteral("Open day"));
        QCOMPARE(date.why, QStringLiteral("You added this yourself."));
    }

    void decisionsRecords()
    {
        const DecisionsPlanResponse empty = DecisionsPlanResponse::fromJson(json("{'groups':[]}"));
        QVERIFY(empty.groups.isEmpty());
        QVERIFY(empty.floorLabel.isEmpty());
        QVERIFY(!empty.generating);
        const DecisionsPlanResponse plan = DecisionsPlanResponse::fromJson(json(
            "{'floor':{'label':'I will always','items':['Keep spam out']},'groups':['x',{'key':"
            "'g','rows':[{'rowKey':'r1','condition':'A refund'},{'rowKey':'r2','ticked':false,"
            "'severity':'CRITICAL','streams':['news'],'actions':['Tell you']}]}],'judgeText':"
            "'Ask me','committedAt':'2026-03-01T10:00:00Z','degraded':true}"));
        QCOMPARE(plan.groups.size(), 1);
        const DecisionRowDto& row = plan.groups.first().rows.first();
        QCOMPARE(row.severity, QStringLiteral("routine"));
        QVERIFY(row.ticked && row.editable && !row.userEdited);
        QCOMPARE(plan.tickedRowCount(), 1);
        QCOMPARE(plan.floorItems, QStringList{QStringLiteral("Keep spam out")});
        QVERIFY(plan.committedAt);
        QVERIFY_THROWS_EXCEPTION(JsonReadError, DecisionsPlanResponse::fromJson(json(
                                                    "{'groups':[{'rows':[{'streams':[1]}]}]}")));
        QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                 DecisionsPlanResponse::fromJson(json("{'floor':[]}")));
    }

    // Only edited rows carry their condition and actions; the groups go in plan order.
    void decisionsCommitBody()
    {
        LoopbackServiceHost host;
        host.fake.on("POST", "/onboarding/decisions-plan/commit",
                     reply("{'data':{'committedAt':'2026-03-01T10:00:00Z','minted':2.0,"
                           "'decisionIds':['d1','d2']}}"));
        DecisionsPlanResponse plan = DecisionsPlanResponse::fromJson(json(
            "{'groups':[{'key':'stream:news','rows':[{'rowKey':'r1','condition':'Old'},{'rowKey':"
            "'r2','condition':'Keep'}]},{'key':'money','rows':[]}]}"));
        plan.groups[0].rows[1].ticked = false;
        plan.groups[0].rows[0].applyPatch(
            json("{'condition':'New','actions':['Draft a reply',3],'severity':7,'ticked':'no'}"));
        QCOMPARE(plan.groups[0].rows[0].severity, QStringLiteral("routine"));
        QVERIFY(plan.groups[0].rows[0].ticked);
        const OnboardingDecisionsPlanApi api(DioClient::instance());
        const DecisionsPlanCommitResult result = TestAwait::awaitTask(
            api.commitDecisionsPlan(plan.commitGroups(), QStringLiteral("Judge")));
        QCOMPARE(result.minted, qint64(2));
        QCOMPARE(result.decisionIds.size(), 2);
        QCOMPARE(
            host.fake.requestsTo("POST", "/onboarding/decisions-plan/commit").first().body,
            q("{'groups':[{'key':'stream:news','rows':[{'rowKey':'r1','ticked':true,"
              "'condition':'New','actions':['Draft a reply']},{'rowKey':'r2','ticked':false}]},"
              "{'key':'money','rows':[]}],'judgeText':'Judge'}"));
    }

    void decisionsOutcomes_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("read of a list is the empty plan")
            << QByteArray("GET") << 200 << QByteArray("[]") << "groups 0";
        QTest::newRow("read from data")
            << QByteArray("GET") << 200 << QByteArray("{'data':{'groups':[{},{}]}}") << "groups 2";
        QTest::newRow("commit 409") << QByteArray("POST") << 409 << QByteArray("{}")
                                    << "DecisionsPlanConflictException: already committed";
        QTest::newRow("commit list is the empty result")
            << QByteArray("POST") << 200 << QByteArray("[1]") << "minted 0 at ''";
        QTest::newRow("commit 500 unchanged")
            << QByteArray("POST") << 500 << QByteArray("{}") << "http 500";
    }

    void decisionsOutcomes()
    {
        QFETCH(QByteArray, method);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        LoopbackServiceHost host;
        host.fake.on(method,
                     method == "GET" ? QStringLiteral("/onboarding/decisions-plan")
                                     : QStringLiteral("/onboarding/decisions-plan/commit"),
                     reply(body, status));
        const OnboardingDecisionsPlanApi api(DioClient::instance());
        QString got;
        try {
            if (method == "GET") {
                got = QStringLiteral("groups ") +
                      QString::number(TestAwait::awaitTask(api.getDecisionsPlan()).groups.size());
            } else {
                const DecisionsPlanCommitResult result =
                    TestAwait::awaitTask(api.commitDecisionsPlan(Json::array(), QString()));
                got = QStringLiteral("minted ") + QString::number(result.minted) +
                      QStringLiteral(" at '") + result.committedAt + u'\'';
            }
        } catch (const OnboardingPlanError& error) {
            got = error.text();
        } catch (const DioException& error) {
            got = QStringLiteral("http ") + QString::number(error.statusCode().value_or(0));
        }
        QCOMPARE(got, outcome);
    }

    void cardsRecords()
    {
        const CardsEnvelope envelope = CardsEnvelope::fromJson(json(
            "{'areas':[{'key':'k'},3,{'key':'m','rows':[{'rowId':'r','state':'Watching',"
            "'cadenceMinutes':60.0,'requiredByGoalIds':['g',2]},{'state':'looking'}],'goals':[{"
            "'id':'g1','selected':true},{'id':'g2'}]}],'pickedAreas':['k',1],'planNote':'text'}"));
        QCOMPARE(envelope.areas.size(), 2);
        const AreaCard& bare = envelope.areas.first();
        QVERIFY(bare.title.isEmpty() && bare.rows.isEmpty() && !bare.warming && !bare.thin);
        const CardRow& row = envelope.areas.at(1).rows.first();
        QCOMPARE(row.state, CardRowState::unknown);
        QVERIFY(!row.ticked);
        QCOMPARE(row.cadenceMinutes.value_or(-1), qint64(60));
        QCOMPARE(row.requiredByGoalIds, QStringList{QStringLiteral("g")});
        QCOMPARE(envelope.areas.at(1).actionableRows().size(), 1);
        QCOMPARE(envelope.pickedAreas, QStringList{QStringLiteral("k")});
        QVERIFY(!envelope.planNote);
        QCOMPARE(envelope.selectedGoalIds(), QStringList{QStringLiteral("g1")});
        QVERIFY(
            !CardsEnvelope::fromJson(json("{'planNote':{'summary':'  '}}")).planNote->hasContent());
        QVERIFY_THROWS_EXCEPTION(
            JsonReadError,
            CardsEnvelope::fromJson(json("{'areas':[{'rows':[{'cadenceMinutes':'60'}]}]}")));
        QVERIFY_THROWS_EXCEPTION(
            JsonReadError,
            CardsEnvelope::fromJson(json("{'areas':[{'connect':[{'connected':'yes'}]}]}")));
        QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                 CardsEnvelope::fromJson(json("{'warming':'true'}")));
    }

    // Looking and connect rows stay out; the others go by section in order of first appearance,
    // an unticked one with "ticked": false.
    void cardCommitSections()
    {
        const AreaCard card = AreaCard::fromJson(json(
            "{'key':'a','rows':[{'rowId':'1','sectionKey':'news','state':'watching','ticked':true,"
            "'cadenceMinutes':30},{'rowId':'2','sectionKey':'social','state':'found','ticked':"
            "true},{'rowId':'3','sectionKey':'news','state':'looking','ticked':true},{'rowId':"
            "'x:y:google_ads','sectionKey':'ads','state':'connect'},{'rowId':'5','sectionKey':"
            "'news','ticked':true}]}"));
        const Json sections = card.commitSections({QStringLiteral("2")});
        QCOMPARE(QString::fromStdString(sections.dump()),
                 QString::fromUtf8(q("[{'key':'news','rows':[{'rowId':'1','ticked':true,"
                                     "'cadenceMinutes':30},{'rowId':'5','ticked':true}]},{'key':"
                                     "'social','rows':[{'rowId':'2','ticked':false}]}]")));
        QCOMPARE(cardConnectProvider(QStringLiteral("x:y:google_ads")).value_or(QString()),
                 QStringLiteral("google_ads"));
        QCOMPARE(cardConnectProvider(QStringLiteral("x:y:a:b")).value_or(QString()),
                 QStringLiteral("a:b"));
        QVERIFY(!cardConnectProvider(QStringLiteral("x:google")));
    }

    void cardsCalls()
    {
        LoopbackServiceHost host;
        host.fake.on("GET", "/onboarding/cards", reply("[1]"));
        host.fake.on("POST", "/onboarding/cards/goals",
                     reply("{'data':{'areas':[{'key':'a'}],'warming':true}}"));
        host.fake.on("POST", "/onboarding/cards/a%2Fb/commit", reply("{}", 409));
        host.fake.on("POST", "/onboarding/cards/c/commit", reply("{}", 500));
        host.fake.on("POST", "/onboarding/cards/done", reply("{}"));
        const OnboardingCardsApi api(DioClient::instance());
        const CardsEnvelope empty = TestAwait::awaitTask(api.getCards());
        QVERIFY(empty.areas.isEmpty() && !empty.warming && !empty.planNote);
        const CardsEnvelope picked =
            TestAwait::awaitTask(api.toggleGoals({QStringLiteral("g2"), QStringLiteral("g1")}));
        QCOMPARE(picked.areas.size(), 1);
        QVERIFY(picked.warming);
        QCOMPARE(host.fake.requestsTo("POST", "/onboarding/cards/goals").first().body,
                 q("{'selectedGoalIds':['g2','g1']}"));
        QVERIFY_THROWS_EXCEPTION(
            CardsConflictException,
            TestAwait::awaitTask(api.commitCard(QStringLiteral("a/b"), Json::array())));
        QCOMPARE(host.fake.requestsTo("POST", "/onboarding/cards/a%2Fb/commit").first().body,
                 q("{'sections':[]}"));
        QVERIFY_THROWS_EXCEPTION(
            DioException, TestAwait::awaitTask(api.commitCard(QStringLiteral("c"), Json::array())));
        TestAwait::awaitTask(api.markDone({}));
        QCOMPARE(host.fake.requestsTo("POST", "/onboarding/cards/done").first().body,
                 q("{'selectedGoalIds':[]}"));
    }
};

KELD_TEST(TestOnboardingStepPlanApis);
#include "tst_onboarding_step_plan_apis.moc"
