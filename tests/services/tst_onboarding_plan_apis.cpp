#include "support/await_task.h"
#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/rest/onboarding/onboarding_plan_apis.h"
#include "services/rest/onboarding/onboarding_row_patch_api.h"
#include "utils/json_read.h"

#include <QTest>

namespace {

using Json = nlohmann::ordered_json;

QByteArray planApiQ(QByteArray text)
{
    return text.replace('\'', '"');
}

Json planApiJson(const QByteArray& apostrophed)
{
    return Json::parse(planApiQ(apostrophed).toStdString());
}

FakeService::Reply planApiReply(const QByteArray& apostrophed, int status = 200)
{
    return FakeService::Reply::bytes(planApiQ(apostrophed), status, "application/json");
}

} // namespace

class TestOnboardingPlanApis final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void planSheetRecords()
    {
        const PlanSheetsResponse read = PlanSheetsResponse::fromJson(planApiJson(
            "{'sheets':[{'sheetId':'s','rows':[{'key':'k','params':[1],'editableKeys':[]},"
            "{'key':'l','value':3,'params':{'2':'2|sms'}}],'questions':[{'key':'q'}]},7],"
            "'degraded':'true','status':'ready'}"));
        QCOMPARE(read.sheets.size(), 1);
        const PlanSheet& sheet = read.sheets.first();
        QCOMPARE(sheet.templateName, QStringLiteral("generic"));
        QCOMPARE(sheet.rows.first().type, QStringLiteral("text"));
        QVERIFY(!sheet.rows.first().params);
        QCOMPARE(QString::fromStdString(sheet.rows.first().toJson().dump()),
                 QString::fromUtf8(planApiQ("{'key':'k','type':'text','label':''}")));
        QCOMPARE(QString::fromStdString(sheet.rows.at(1).toJson().dump()),
                 QString::fromUtf8(planApiQ("{'key':'l','type':'text','label':'','value':3,"
                                            "'params':{'2':'2|sms'}}")));
        QCOMPARE(sheet.questions.first().kind, QStringLiteral("choice"));
        QVERIFY(!read.degraded);
        QVERIFY(!read.generating);
        QVERIFY(PlanSheetsResponse::fromJson(planApiJson("{'status':'generating'}")).generating);
        QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                 PlanSheetsResponse::fromJson(planApiJson("{'status':3}")));
        QVERIFY(PlanSheetsResponse::fromJson(planApiJson("{'sheets':{}}")).sheets.isEmpty());
    }

    void planSheetRead_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("409 no goals") << 409 << QByteArray("{}") << "noGoals";
        QTest::newRow("404 empty")
            << 404 << QByteArray("{'status':'error','message':'none'}") << "empty";
        QTest::newRow("403 fails") << 403 << QByteArray("{}") << "failure";
        QTest::newRow("500 fails") << 500 << QByteArray("{}") << "failure";
        QTest::newRow("no data") << 200 << QByteArray("{'sheets':[{}]}") << "empty";
        QTest::newRow("a list") << 200 << QByteArray("[1]") << "empty";
        QTest::newRow("one sheet") << 200 << QByteArray("{'data':{'sheets':[{}]}}") << "one";
    }

    void planSheetRead()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        LoopbackServiceHost host;
        host.fake.on("GET", "/onboarding/plan-sheets", planApiReply(body, status));
        const OnboardingPlanSheetApi api(DioClient::instance());
        QString got;
        try {
            const PlanSheetsResponse read = TestAwait::awaitTask(api.getPlanSheets());
            got = read.sheets.isEmpty() ? QStringLiteral("empty") : QStringLiteral("one");
        } catch (const PlanSheetsNoGoalsException&) {
            got = QStringLiteral("noGoals");
        } catch (...) {
            got = QStringLiteral("failure");
        }
        QCOMPARE(got, outcome);
    }

    void approve_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("409") << 409 << QByteArray("{}") << "PlanSheetAlreadyApprovedException";
        QTest::newRow("400 message") << 400 << QByteArray("{'message':'Too high'}")
                                     << "PlanSheetValidationException: Too high";
        QTest::newRow("400 no message")
            << 400 << QByteArray("[]")
            << "PlanSheetValidationException: That change did not go through.";
        QTest::newRow("data without approvedAt") << 200 << QByteArray("{'data':{}}") << "";
        QTest::newRow("no data uses the clock") << 200 << QByteArray("{}") << "clock";
    }

    void approve()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        LoopbackServiceHost host;
        host.fake.on("POST", "/onboarding/plan-sheets/a%2Fb%20c/approve",
                     planApiReply(body, status));
        const OnboardingPlanSheetApi api(DioClient::instance());
        QString got;
        try {
            const PlanSheetApproveResult result =
                TestAwait::awaitTask(api.approvePlanSheet(QStringLiteral("a/b c"), {}, {}));
            got = result.approvedAt.isEmpty()        ? QString()
                  : result.approvedAt.contains(u'T') ? QStringLiteral("clock")
                                                     : result.approvedAt;
        } catch (const OnboardingPlanError& error) {
            got = error.text();
        }
        QCOMPARE(got, outcome);
        QCOMPARE(
            host.fake.requestsTo("POST", "/onboarding/plan-sheets/a%2Fb%20c/approve").first().body,
            planApiQ("{'rows':[],'questions':[]}"));
    }

    void rulesRecords()
    {
        const RulesPlanData plan = RulesPlanData::fromJson(planApiJson(
            "{'generating':true,'flag':[{'key':'f','streams':[1,'news']},3],'judge':'plain'}"));
        QVERIFY(plan.generating);
        QCOMPARE(plan.flag.size(), 1);
        QCOMPARE(plan.flag.first().matters, QStringLiteral("routine"));
        QVERIFY(plan.flag.first().selected);
        QCOMPARE(plan.flag.first().streams, QStringList{"news"});
        QVERIFY(plan.judgeText.isEmpty());
        QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                 RulesPlanData::fromJson(planApiJson("{'floorLabels':'x'}")));
        QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                 RulesPlanData::fromJson(planApiJson("{'flag':[{'selected':1}]}")));
    }

    void rulesFailures_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("read 409") << QByteArray("GET") << 409 << QByteArray("{}")
                                  << "RulesPlanNoGoalsException: ";
        QTest::newRow("read list") << QByteArray("GET") << 200 << QByteArray("[]")
                                   << "Unexpected response from rules-plan.";
        QTest::newRow("commit 409") << QByteArray("POST") << 409 << QByteArray("{'message':'x'}")
                                    << "RulesPlanConflictException: already committed";
        QTest::newRow("commit 400") << QByteArray("POST") << 400 << QByteArray("{}")
                                    << "RulesPlanValidationException: Validation error";
        QTest::newRow("commit no data") << QByteArray("POST") << 200 << QByteArray("{}")
                                        << "Unexpected response from rules-plan commit.";
    }

    void rulesFailures()
    {
        QFETCH(QByteArray, method);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        LoopbackServiceHost host;
        host.fake.on("GET", "/onboarding/rules-plan", planApiReply(body, status));
        host.fake.on("POST", "/onboarding/rules-plan/commit", planApiReply(body, status));
        const OnboardingRulesPlanApi api(DioClient::instance());
        QString got;
        try {
            if (method == "GET") {
                (void)TestAwait::awaitTask(api.getRulesPlan());
            } else {
                (void)TestAwait::awaitTask(api.commitRulesPlan({}, QString(), {}));
            }
        } catch (const OnboardingPlanError& error) {
            got = error.text();
        } catch (const DioException& error) {
            got = error.message();
        }
        QCOMPARE(got, text);
    }

    void reviewRecords()
    {
        const ReviewPlanResponse plan = ReviewPlanResponse::fromJson(
            planApiJson("{'rows':[{'goalId':'g','direction':'Outward'},{'direction':'outward'}],"
                        "'blockers':['a',2]}"));
        QCOMPARE(plan.rows.size(), 2);
        QVERIFY(!plan.rows.first().outward);
        QVERIFY(plan.rows.at(1).outward);
        QCOMPARE(plan.rows.first().cron, QStringLiteral("0 8 * * 1"));
        QVERIFY(plan.moments.instantAlerts);
        QCOMPARE(plan.blockers, QStringList{"a"});
        const ReviewPlanResponse empty =
            ReviewPlanResponse::fromJson(planApiJson("{'moments':{'weeklyReview':{}}}"));
        QVERIFY(!empty.moments.instantAlerts);
        QCOMPARE(empty.moments.weeklyReview.day, QStringLiteral("Monday"));

        ActivateFailure failure;
        failure.label = QStringLiteral("  ");
        failure.id = QStringLiteral("a/b/");
        QCOMPARE(failure.displayName(), QStringLiteral("b"));
        failure.id.clear();
        QCOMPARE(failure.displayName(), QString());
    }

    void reviewCalls()
    {
        LoopbackServiceHost host;
        host.fake.on("POST", "/onboarding/activate",
                     QList<FakeService::Reply>{FakeService::Reply::empty(204),
                                               planApiReply("{}", 422),
                                               planApiReply("{'blockers':['x',1]}", 422)});
        host.fake.on("POST", "/onboarding/review-plan/update",
                     QList<FakeService::Reply>{planApiReply("{}", 400), planApiReply("{}", 404)});
        const OnboardingReviewPlanApi api(DioClient::instance());
        const ActivateResult first = TestAwait::awaitTask(api.activate());
        QVERIFY(first.activated);
        QVERIFY(first.failed.isEmpty());
        for (const QStringList& expected : {QStringList{}, QStringList{"x"}}) {
            try {
                (void)TestAwait::awaitTask(api.activate());
                QFAIL("422 must raise");
            } catch (const ReviewPlanBlockersException& error) {
                QCOMPARE(error.blockers, expected);
            }
        }
        try {
            TestAwait::awaitTask(api.updateReviewLine(QStringLiteral("g"), QStringLiteral("x")));
            QFAIL("400 must raise");
        } catch (const ReviewPlanInvalidCronException& error) {
            QCOMPARE(error.message, QStringLiteral("Invalid cron expression."));
        }
        QVERIFY_THROWS_EXCEPTION(
            ReviewPlanGoalNotFoundException,
            TestAwait::awaitTask(api.updateReviewLine(QStringLiteral("g"), QStringLiteral("x"))));
        QCOMPARE(host.fake.requestsTo("POST", "/onboarding/review-plan/update").first().body,
                 planApiQ("{'goalId':'g','cron':'x'}"));
    }
};

KELD_TEST(TestOnboardingPlanApis);
#include "tst_onboarding_plan_apis.moc"
