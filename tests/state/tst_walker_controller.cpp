#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "controller_close_check.h"

#include "services/net/dio_client.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "state/onboarding/walker_controller.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace WalkerControllerTest {

std::unique_ptr<WalkerController> walker()
{
    return std::make_unique<WalkerController>(WalkerController::Inputs{
        std::make_shared<const OnboardingWalkerApi>(DioClient::instance())});
}

FakeService::Reply json(const QByteArray& body, int status = 200)
{
    return FakeService::Reply::bytes(body, status, "application/json");
}

const QByteArray kBeatState =
    R"({"currentSubstep":{"moduleId":"m","substepId":"s","kind":"module",)"
    R"("answerType":"strategy-proposal"},"progress":{"completed":3,"total":9}})";

} // namespace WalkerControllerTest

using namespace WalkerControllerTest;

class TestWalkerController final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What a read ends in: a beat to render, an error with the failure's text, a
    // route to hand over to, or the completion; the read is the loading state, and after a
    // hand-over the state stays loading.
    void readEndsIn_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("loadingAfter");
        QTest::addColumn<bool>("beat");
        QTest::addColumn<int>("navigations");
        QTest::addColumn<int>("finishes");
        QTest::addColumn<QString>("error");
        QTest::newRow("beat") << kBeatState << 200 << false << true << 0 << 0 << QString();
        QTest::newRow("failed read")
            << QByteArray(R"({"message":"down"})") << 500 << false << false << 0 << 0
            << QStringLiteral("DioException [badResponse] status 500: The service answered 500");
        QTest::newRow("persona not set")
            << QByteArray(R"({"personaSet":false,"currentSubstep":{"moduleId":"m",)"
                          R"("substepId":"s","kind":"module","answerType":"text"}})")
            << 200 << true << true << 1 << 0 << QString();
        QTest::newRow("no beat") << QByteArray("{}") << 200 << true << false << 0 << 1 << QString();
    }
    void readEndsIn()
    {
        QFETCH(QByteArray, state);
        QFETCH(int, status);
        QFETCH(bool, loadingAfter);
        QFETCH(bool, beat);
        QFETCH(int, navigations);
        QFETCH(int, finishes);
        QFETCH(QString, error);
        LoopbackServiceHost host;
        host.fake.on("GET", "/onboarding/state", json(state, status));
        host.fake.on("POST", "/onboarding/complete", json(R"({"subjectsCount":2})"));
        auto controller = walker();
        QSignalSpy navigate(controller.get(), &WalkerController::navigate);
        QSignalSpy finished(controller.get(), &WalkerController::finished);
        controller->refresh();
        QVERIFY(controller->isLoading());
        QTRY_VERIFY(host.fake.count("GET", "/onboarding/state") == 1 &&
                    (controller->errorText() || controller->state()));
        QTRY_COMPARE(finished.count() + navigate.count(), finishes + navigations);
        QCOMPARE(navigate.count(), navigations);
        QCOMPARE(finished.count(), finishes);
        QCOMPARE(controller->isLoading(), loadingAfter);
        QCOMPARE(controller->state() && controller->state()->currentSubstep.has_value(), beat);
        QCOMPARE(controller->errorText().value_or(QString()), error);
    }

    // A failed commit shows its fixed text and leaves the beat; back and commit wait while a
    // read runs.
    void failedCommitKeepsTheBeat()
    {
        LoopbackServiceHost host;
        host.fake.on("GET", "/onboarding/state", json(kBeatState));
        host.fake.on("POST", "/onboarding/substep/m/s/commit", json("{}", 500));
        auto controller = walker();
        controller->refresh();
        controller->commit(nlohmann::ordered_json::object());
        controller->back();
        QTRY_VERIFY(!controller->isLoading());
        QCOMPARE(host.fake.count("POST", "/onboarding/walker/back"), 0);
        controller->commit(nlohmann::ordered_json::object());
        QTRY_VERIFY(controller->errorText().has_value());
        QCOMPARE(*controller->errorText(), QString::fromUtf8(WalkerController::kCommitFailed));
        QCOMPARE(host.fake.count("POST", "/onboarding/substep/m/s/commit"), 1);
        QVERIFY(controller->state()->currentSubstep);
    }

    // The page closed while the read runs: the request is aborted and nothing follows.
    void closedMidReadCancels()
    {
        LoopbackServiceHost host;
        ControllerCloseCheck::closesMidRequest<WalkerController>(
            host.fake, "GET", QStringLiteral("/onboarding/state"), walker(),
            [](WalkerController& controller) { controller.refresh(); });
    }
};

KELD_TEST(TestWalkerController);
#include "tst_walker_controller.moc"
