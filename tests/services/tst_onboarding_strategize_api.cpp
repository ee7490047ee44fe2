#include "support/await_task.h"
#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/net/repository_exception.h"
#include "services/rest/onboarding/onboarding_strategize_api.h"
#include "utils/json_read.h"

#include <QTest>

namespace StrategizeApiTest {

using Json = nlohmann::ordered_json;

FakeService::Reply reply(QByteArray apostrophed, int status = 200)
{
    return FakeService::Reply::bytes(apostrophed.replace('\'', '"'), status, "application/json");
}

} // namespace StrategizeApiTest

using namespace StrategizeApiTest;
using TestAwait::awaitTask;

class TestOnboardingStrategizeApi final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stateReading()
    {
        LoopbackServiceHost host;
        const OnboardingStrategizeApi api;
        host.fake.on(
            "GET", "/onboarding/strategize/state",
            reply("{'goals':[3,{'goalId':'g1'},{'goalId':'g2','goalName':'Watch rivals','category':"
                  "'VIGILANCE','sessionStatus':'ratified','conversationId':'c2','strategyId':'s'},"
                  "{'goalId':'g3','sessionStatus':'odd'}]}"));
        const QList<StrategizeGoalEntry> goals = awaitTask(api.getState());
        QCOMPARE(goals.size(), 3);
        QCOMPARE(goals.at(0).goalId, QStringLiteral("g1"));
        QVERIFY(goals.at(0).goalName.isEmpty());
        QCOMPARE(goals.at(0).sessionStatus, QStringLiteral("not_started"));
        QVERIFY(!goals.at(0).conversationId);
        QVERIFY(goals.at(1).isVigilance() && goals.at(1).isRatified() && goals.at(1).isResolved());
        QCOMPARE(goals.at(2).sessionStatus, QStringLiteral("odd"));
        QVERIFY(!goals.at(2).isResolved());
        host.fake.on("GET", "/onboarding/strategize/state", reply("{}"));
        QVERIFY(awaitTask(api.getState()).isEmpty());
        host.fake.on("GET", "/onboarding/strategize/state", reply("{'goals':[{'goalName':5}]}"));
        QVERIFY_THROWS_EXCEPTION(JsonReadError, awaitTask(api.getState()));
        host.fake.on("GET", "/onboarding/strategize/state", reply("[]"));
        try {
            (void)awaitTask(api.getState());
            QFAIL("a list is not a state");
        } catch (const DioException& error) {
            QVERIFY(error.message().startsWith(
                QStringLiteral("Unexpected GET /onboarding/strategize/state shape: ")));
        }
    }

    void goalCallsEncodeTheId()
    {
        LoopbackServiceHost host;
        const OnboardingStrategizeApi api;
        host.fake.on("POST", "/onboarding/strategize/g%2F1/start-session", reply("{}"));
        host.fake.on("POST", "/onboarding/strategize/g%2F1/skip", reply("{}"));
        host.fake.on("POST", "/onboarding/strategize/g%2F1/fallback-proposal", reply("[1]"));
        host.fake.on("POST", "/onboarding/strategize/commit", FakeService::Reply::empty(204));
        QCOMPARE(awaitTask(api.startSession(QStringLiteral("g/1"))).conversationId, QString());
        awaitTask(api.skipGoal(QStringLiteral("g/1")));
        QVERIFY(awaitTask(api.fallbackProposal(QStringLiteral("g/1"))).empty());
        awaitTask(api.commit());
        QCOMPARE(host.fake.count("POST", "/onboarding/strategize/g%2F1/start-session"), 1);
        QCOMPARE(host.fake.count("POST", "/onboarding/strategize/g%2F1/skip"), 1);
        QCOMPARE(host.fake.count("POST", "/onboarding/strategize/commit"), 1);
        QVERIFY(
            host.fake.requestsTo("POST", "/onboarding/strategize/commit").first().body.isEmpty());
        host.fake.on("POST", "/onboarding/strategize/g%2F1/start-session",
                     reply("{'existing':'yes'}"));
        QVERIFY_THROWS_EXCEPTION(JsonReadError, awaitTask(api.startSession(QStringLiteral("g/1"))));
        QVERIFY_THROWS_EXCEPTION(RepositoryException,
                                 awaitTask(api.startSession(QStringLiteral(".."))));
        host.fake.on("POST", "/onboarding/strategize/g%2F1/start-session",
                     reply("{'code':'x'}", 503));
        try {
            (void)awaitTask(api.startSession(QStringLiteral("g/1")));
            QFAIL("a 503 fails");
        } catch (const DioException& error) {
            QCOMPARE(error.statusCode().value_or(0), 503);
        }
    }
};

KELD_TEST(TestOnboardingStrategizeApi);
#include "tst_onboarding_strategize_api.moc"
