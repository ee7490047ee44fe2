#include "support/await_task.h"
#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "services/rest/onboarding/onboarding_strategize_api.h"
#include "state/onboarding/goal_session_controller.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace GoalSessionTest {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

FakeService::Reply reply(QByteArray apostrophed, int status = 200)
{
    return FakeService::Reply::bytes(apostrophed.replace('\'', '"'), status, "application/json");
}

StrategizeGoalEntry entry(const QByteArray& apostrophed)
{
    QByteArray text = apostrophed;
    return StrategizeGoalEntry::fromJson(Json::parse(text.replace('\'', '"').toStdString()));
}

const QString kStart = QStringLiteral("/onboarding/strategize/g1/start-session");
const QString kState = QStringLiteral("/onboarding/strategize/state");

struct Stage {
    LoopbackServiceHost host;
    std::shared_ptr<const OnboardingStrategizeApi> api =
        std::make_shared<const OnboardingStrategizeApi>();
};

} // namespace GoalSessionTest

using namespace GoalSessionTest;

class TestGoalSessionController final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startReplacesResumedConversation()
    {
        Stage stage;
        stage.host.fake.on("POST", kStart, reply("{'conversationId':'c2','existing':true}"));
        GoalSessionController controller(
            stage.api,
            entry("{'goalId':'g1','sessionStatus':'in_progress','conversationId':'c1'}"));
        QCOMPARE(controller.state(), GoalSessionState::idle);
        QCOMPARE(controller.conversationId().value_or(QString()), QStringLiteral("c1"));
        QSignalSpy spy(&controller, &GoalSessionController::changed);
        controller.startSession();
        QCOMPARE(controller.state(), GoalSessionState::loading);
        // A second start while loading does nothing.
        controller.startSession();
        QTRY_COMPARE(controller.state(), GoalSessionState::active);
        QCOMPARE(controller.conversationId().value_or(QString()), QStringLiteral("c2"));
        QCOMPARE(stage.host.fake.count("POST", kStart), 1);
        QCOMPARE(spy.count(), 2);
    }

    void startFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fallback");
        QTest::newRow("503") << 503 << QByteArray("{}") << true;
        QTest::newRow("code") << 409 << QByteArray("{'code':'one-shot-available'}") << true;
        // "503" in a message is not the status.
        QTest::newRow("503 in text")
            << 500 << QByteArray("{'message':'upstream said 503'}") << false;
        QTest::newRow("500") << 500 << QByteArray("{}") << false;
    }

    void startFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, fallback);
        Stage stage;
        stage.host.fake.on("POST", kStart, reply(body, status));
        GoalSessionController controller(stage.api, entry("{'goalId':'g1'}"));
        controller.startSession();
        QTRY_VERIFY(controller.state() != GoalSessionState::loading);
        QCOMPARE(controller.state(),
                 fallback ? GoalSessionState::fallbackAvailable : GoalSessionState::error);
        QCOMPARE(controller.errorMessage().value_or(QString()),
                 fallback ? QString() : QString::fromUtf8(GoalSessionController::kStartFailed));
    }

    void staleStartIsDropped()
    {
        Stage stage;
        stage.host.fake.on("POST", kStart,
                           FakeService::Reply(reply("{'conversationId':'c9'}")).withDelay(200ms));
        GoalSessionController controller(stage.api, entry("{'goalId':'g1'}"));
        controller.startSession();
        // While loading only a ratified entry counts.
        QSignalSpy spy(&controller, &GoalSessionController::changed);
        controller.syncEntry(entry("{'goalId':'g1','sessionStatus':'in_progress'}"));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(controller.state(), GoalSessionState::loading);
        controller.syncEntry(entry("{'goalId':'g1','sessionStatus':'ratified'}"));
        QCOMPARE(controller.state(), GoalSessionState::ratified);
        QTRY_COMPARE(spy.count(), 2);
        QCOMPARE(controller.state(), GoalSessionState::ratified);
        QVERIFY(!controller.conversationId());
    }

    void healOncePerReset()
    {
        Stage stage;
        stage.host.fake.on(
            "GET", kState,
            QList<FakeService::Reply>{reply("{'goals':[{'goalId':'g0','conversationId':'x'},{'"
                                            "goalId':'g1','conversationId':'c2',"
                                            "'sessionStatus':'in_progress'}]}"),
                                      reply("{'goals':[{'goalId':'g1','conversationId':'c2'}]}")});
        GoalSessionController controller(
            stage.api,
            entry("{'goalId':'g1','sessionStatus':'in_progress','conversationId':'c1'}"));
        controller.healSession();
        QCOMPARE(controller.state(), GoalSessionState::loading);
        QTRY_COMPARE(controller.state(), GoalSessionState::active);
        QCOMPARE(controller.conversationId().value_or(QString()), QStringLiteral("c2"));
        // A second stale signal without a reset: the error at once and no request.
        controller.healSession();
        QCOMPARE(controller.state(), GoalSessionState::error);
        QCOMPARE(controller.errorMessage().value_or(QString()),
                 QString::fromUtf8(GoalSessionController::kLoadFailed));
        QCOMPARE(stage.host.fake.count("GET", kState), 1);
        // After a reset a heal is possible again; the same conversation id ends in the error.
        controller.reset();
        QCOMPARE(controller.state(), GoalSessionState::idle);
        controller.healSession();
        QTRY_COMPARE(stage.host.fake.count("GET", kState), 2);
        QTRY_COMPARE(controller.state(), GoalSessionState::error);
    }

    void fallbackAndSync()
    {
        Stage stage;
        stage.host.fake.on("POST", "/onboarding/strategize/g1/fallback-proposal",
                           QList<FakeService::Reply>{reply("[]"), reply("{}", 500)});
        GoalSessionController controller(stage.api,
                                         entry("{'goalId':'g1','sessionStatus':'skipped'}"));
        QCOMPARE(controller.state(), GoalSessionState::skipped);
        controller.requestFallback();
        QCOMPARE(controller.state(), GoalSessionState::fallbackLoading);
        QTRY_COMPARE(controller.state(), GoalSessionState::fallbackDone);
        controller.syncEntry(entry("{'goalId':'g1','sessionStatus':'not_started'}"));
        QCOMPARE(controller.state(), GoalSessionState::idle);
        controller.requestFallback();
        QTRY_COMPARE(controller.state(), GoalSessionState::error);
        QCOMPARE(controller.errorMessage().value_or(QString()),
                 QString::fromUtf8(GoalSessionController::kDraftFailed));
        controller.markRatified();
        QCOMPARE(controller.state(), GoalSessionState::ratified);
    }

    void disposedChangesNothing()
    {
        Stage stage;
        stage.host.fake.on(
            "GET", kState,
            FakeService::Reply(reply("{'goals':[{'goalId':'g1','conversationId':'c5'}]}"))
                .withDelay(100ms));
        auto controller =
            std::make_unique<GoalSessionController>(stage.api, entry("{'goalId':'g1'}"));
        QSignalSpy spy(controller.get(), &GoalSessionController::changed);
        controller->healSession();
        controller->dispose();
        QTRY_COMPARE(stage.host.fake.count("GET", kState), 1);
        // A later read of the same state comes back after the controller's.
        (void)TestAwait::awaitTask(stage.api->getState());
        QCOMPARE(controller->state(), GoalSessionState::loading);
        QCOMPARE(spy.count(), 1);
    }
};

KELD_TEST(TestGoalSessionController);
#include "tst_goal_session_controller.moc"
