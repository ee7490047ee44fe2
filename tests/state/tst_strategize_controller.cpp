#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "controller_close_check.h"

#include "services/net/dio_client.h"
#include "services/rest/onboarding/onboarding_strategize_api.h"
#include "state/onboarding/strategize_controller.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace StrategizeControllerTest {

const QString kStatePath = QStringLiteral("/onboarding/strategize/state");
const QString kCommitPath = QStringLiteral("/onboarding/strategize/commit");
const QString kSkipPath = QStringLiteral("/onboarding/strategize/g1/skip");

std::unique_ptr<StrategizeController> strategize()
{
    return std::make_unique<StrategizeController>(StrategizeController::Inputs{
        std::make_shared<const OnboardingStrategizeApi>(&DioClient::instance())});
}

FakeService::Reply reply(const QByteArray& body, int status = 200)
{
    return FakeService::Reply::bytes(body, status, "application/json");
}

const QByteArray kGoals = R"({"goals":[{"goalId":"g1","goalName":"Sell more"}]})";

} // namespace StrategizeControllerTest

using namespace StrategizeControllerTest;

class TestStrategizeController final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The first read is the loading state; it ends with the goals or with the failure's text.
    void loadEndsIn_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("goals");
        QTest::addColumn<QString>("error");
        QTest::newRow("goals") << 200 << 1 << QString();
        QTest::newRow("failed")
            << 500 << 0
            << QStringLiteral("DioException [badResponse] status 500: The service answered 500");
    }
    void loadEndsIn()
    {
        QFETCH(int, status);
        QFETCH(int, goals);
        QFETCH(QString, error);
        LoopbackServiceHost host;
        host.fake.on("GET", kStatePath, reply(kGoals, status));
        auto controller = strategize();
        QSignalSpy loaded(controller.get(), &StrategizeController::loaded);
        controller->load();
        QVERIFY(controller->isLoading());
        QTRY_VERIFY(!controller->isLoading());
        QCOMPARE(loaded.count(), goals > 0 ? 1 : 0);
        if (goals > 0) {
            QCOMPARE(loaded.first().first().value<QList<StrategizeGoalEntry>>().size(), goals);
        }
        QCOMPARE(controller->loadError().value_or(QString()), error);
    }

    // A failed skip is announced and the goals are read again; a failed commit shows its text
    // and can be sent again, a sent one keeps the committing state.
    void skipAndCommit()
    {
        LoopbackServiceHost host;
        host.fake.on("GET", kStatePath, reply(kGoals));
        host.fake.on("POST", kSkipPath, reply("{}", 500));
        host.fake.on("POST", kCommitPath, QList<FakeService::Reply>{reply("{}", 500), reply("{}")});
        auto controller = strategize();
        QSignalSpy skipFailed(controller.get(), &StrategizeController::skipFailed);
        QSignalSpy reloaded(controller.get(), &StrategizeController::reloaded);
        QSignalSpy committed(controller.get(), &StrategizeController::committed);
        controller->skipGoal(QStringLiteral("g1"));
        QTRY_COMPARE(reloaded.count(), 1);
        QCOMPARE(skipFailed.count(), 1);
        controller->commit();
        QVERIFY(controller->isCommitting());
        controller->commit();
        QTRY_VERIFY(controller->commitError().has_value());
        QCOMPARE(*controller->commitError(),
                 QString::fromUtf8(StrategizeController::kCommitFailed));
        QVERIFY(!controller->isCommitting());
        controller->commit();
        QTRY_COMPARE(committed.count(), 1);
        QVERIFY(controller->isCommitting());
        QCOMPARE(host.fake.count("POST", kCommitPath), 2);
    }

    // The page closed while the goals are read: the request is aborted and nothing follows.
    void closedMidLoadCancels()
    {
        LoopbackServiceHost host;
        ControllerCloseCheck::closesMidRequest<StrategizeController>(
            host.fake, "GET", kStatePath, strategize(),
            [](StrategizeController& controller) { controller.load(); });
    }
};

KELD_TEST(TestStrategizeController);
#include "tst_strategize_controller.moc"
