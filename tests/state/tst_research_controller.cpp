#include "support/await_task.h"
#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "controller_close_check.h"

#include "services/net/dio_client.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "state/onboarding/research_controller.h"

#include <QTest>

#include <memory>

namespace ResearchControllerTest {

const QString kPiecesPath = QStringLiteral("/onboarding/config/substeps/research");
const QString kWalkerStatePath = QStringLiteral("/onboarding/state");
const QString kHintPath = QStringLiteral("/onboarding/identity-hint");

std::unique_ptr<ResearchController> research()
{
    return std::make_unique<ResearchController>(ResearchController::Inputs{
        std::make_shared<const OnboardingWalkerApi>(DioClient::instance())});
}

FakeService::Reply replyOf(const QByteArray& body, int status = 200)
{
    return FakeService::Reply::bytes(body, status, "application/json");
}

const QByteArray kPieces = R"({"substeps":[{"id":"offer","title":"What you offer"}]})";

QByteArray stateOf(const QByteArray& kind, const QByteArray& config = "{}")
{
    return R"({"currentSubstep":{"moduleId":"research","substepId":"research","kind":")" + kind +
           R"(","config":)" + config + R"(},"progress":{"completed":2,"total":9}})";
}

} // namespace ResearchControllerTest

using namespace ResearchControllerTest;

class TestResearchController final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The opening read is the loading state. It ends with the pieces, with a hand-back to the
    // walker (no pieces, another kind of step: still loading after), or with a failure (a
    // failed listing, a malformed chapter).
    void openingEndsIn_data()
    {
        QTest::addColumn<QByteArray>("pieces");
        QTest::addColumn<int>("piecesStatus");
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<QString>("ends");
        QTest::newRow("pieces") << kPieces << 200 << stateOf("research") << "pieces";
        QTest::newRow("no pieces")
            << QByteArray(R"({"substeps":[]})") << 200 << stateOf("research") << "leave";
        QTest::newRow("another step") << kPieces << 200 << stateOf("module") << "leave";
        QTest::newRow("listing failed") << kPieces << 500 << stateOf("research") << "failed";
        QTest::newRow("malformed chapter")
            << kPieces << 200
            << stateOf("research", R"({"competitorProposals":[{"id":"c1","name":7}]})") << "failed";
    }
    void openingEndsIn()
    {
        QFETCH(QByteArray, pieces);
        QFETCH(int, piecesStatus);
        QFETCH(QByteArray, state);
        QFETCH(QString, ends);
        LoopbackServiceHost host;
        host.fake.on("GET", kPiecesPath, replyOf(pieces, piecesStatus));
        host.fake.on("GET", kWalkerStatePath, replyOf(state));
        host.fake.on("GET", kHintPath, FakeService::Reply::empty(404));
        auto controller = research();
        auto opening = controller->open(QStringLiteral("OTHER"));
        QVERIFY(controller->isLoading());
        QTRY_COMPARE(host.fake.count("GET", kWalkerStatePath), 1);
        QCOMPARE(host.fake.count("GET", kPiecesPath), 1);
        auto outcome = TestAwait::awaitTask(std::move(opening));
        QString ended = outcome.failed()        ? QStringLiteral("failed")
                        : outcome.value().leave ? QStringLiteral("leave")
                                                : QStringLiteral("pieces");
        QCOMPARE(ended, ends);
        QCOMPARE(controller->isLoading(), ends == u"leave");
        QCOMPARE(host.fake.count("GET", kHintPath),
                 ends == u"leave" || piecesStatus != 200 ? 0 : 1);
    }

    // The page closed during the opening read: its requests are aborted and nothing follows.
    void closedMidOpeningCancels()
    {
        LoopbackServiceHost host;
        host.fake.on("GET", kPiecesPath, FakeService::Reply::hanging());
        host.fake.on("GET", kWalkerStatePath, FakeService::Reply::hanging());
        auto controller = research();
        auto opening = controller->open(QStringLiteral("OTHER"));
        QTRY_COMPARE(host.fake.count("GET", kWalkerStatePath), 1);
        QTRY_COMPARE(host.fake.count("GET", kPiecesPath), 1);
        controller.reset();
        QTRY_COMPARE_WITH_TIMEOUT(host.fake.openConnectionCount(), 0, 3000);
        auto outcome = TestAwait::awaitTask(std::move(opening));
        QVERIFY(outcome.dropped());
        QCOMPARE(host.fake.count("GET", kHintPath), 0);
    }
};

KELD_TEST(TestResearchController);
#include "tst_research_controller.moc"
