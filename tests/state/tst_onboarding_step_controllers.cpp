#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "state/onboarding/area_cards_controller.h"
#include "state/onboarding/choice_step_controllers.h"
#include "state/onboarding/connect_step_controllers.h"
#include "state/onboarding/connection_plan_controller.h"
#include "state/onboarding/decisions_plan_controller.h"
#include "state/onboarding/review_plan_controller.h"
#include "state/onboarding/rules_plan_controller.h"
#include "state/onboarding/tracking_plan_controller.h"

#include <QTest>

#include <functional>
#include <memory>

namespace OnboardingStepControllersTest {

using Made = std::function<std::unique_ptr<OnboardingStepController>(const QString& path)>;
using Start = std::function<void(OnboardingStepController&)>;

// A controller of type C opened under `path`, on the onboarding client and the system timers.
template <class C> Made make()
{
    return [](const QString& path) -> std::unique_ptr<OnboardingStepController> {
        typename C::Inputs inputs;
        inputs.path = path;
        return std::make_unique<C>(std::move(inputs));
    };
}

// Starts the first read of a controller of type C with `first` (bootstrap() or load()).
template <class C> Start start(void (C::*first)())
{
    return
        [first](OnboardingStepController& controller) { (static_cast<C&>(controller).*first)(); };
}

FakeService::Reply failure()
{
    return FakeService::Reply::bytes(R"({"message":"The plan is not ready"})", 500,
                                     "application/json");
}

} // namespace OnboardingStepControllersTest

using namespace OnboardingStepControllersTest;

Q_DECLARE_METATYPE(OnboardingStepControllersTest::Made)
Q_DECLARE_METATYPE(OnboardingStepControllersTest::Start)

class TestOnboardingStepControllers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The step's first read: which request it makes and how each controller starts it.
    void steps_data()
    {
        QTest::addColumn<Made>("made");
        QTest::addColumn<Start>("begin");
        QTest::addColumn<QString>("path");
        // How many reads the step sends at once when it starts: its own and those of the
        // connections it lists.
        QTest::addColumn<int>("reads");
        QTest::newRow("competitors")
            << make<CompetitorsController>() << start(&CompetitorsController::bootstrap)
            << QStringLiteral("/onboarding/state") << 1;
        QTest::newRow("connect") << make<ConnectController>()
                                 << start(&ConnectController::bootstrap)
                                 << QStringLiteral("/onboarding/persona-connections") << 3;
        QTest::newRow("conditional connect") << make<ConditionalConnectController>()
                                             << start(&ConditionalConnectController::bootstrap)
                                             << QStringLiteral("/onboarding/state") << 1;
        QTest::newRow("connection plan")
            << make<ConnectionPlanController>() << start(&ConnectionPlanController::bootstrap)
            << QStringLiteral("/onboarding/connection-plan") << 2;
        QTest::newRow("rules plan")
            << make<RulesPlanController>() << start(&RulesPlanController::bootstrap)
            << QStringLiteral("/onboarding/rules-plan") << 1;
        QTest::newRow("review plan")
            << make<ReviewPlanController>() << start(&ReviewPlanController::bootstrap)
            << QStringLiteral("/onboarding/review-plan") << 1;
        QTest::newRow("tracking plan")
            << make<TrackingPlanController>() << start(&TrackingPlanController::load)
            << QStringLiteral("/onboarding/tracking-plan") << 1;
        QTest::newRow("decisions plan")
            << make<DecisionsPlanController>() << start(&DecisionsPlanController::bootstrap)
            << QStringLiteral("/onboarding/decisions-plan") << 1;
        QTest::newRow("area cards")
            << make<AreaCardsController>() << start(&AreaCardsController::load)
            << QStringLiteral("/onboarding/cards") << 1;
    }

    // A failed first read ends the loading with the failure's text, and no way out is taken.
    void aFailedReadShowsItsError_data() { steps_data(); }
    void aFailedReadShowsItsError()
    {
        QFETCH(Made, made);
        QFETCH(Start, begin);
        QFETCH(QString, path);
        LoopbackServiceHost host;
        host.fake.on("GET", path, failure());
        host.fake.on("GET", QStringLiteral("/oauth/connections"), failure());
        host.fake.on("GET", QStringLiteral("/oauth/product-connections"), failure());
        std::unique_ptr<OnboardingStepController> controller =
            made(QStringLiteral("/onboarding/walker"));
        QStringList left;
        connect(controller.get(), &OnboardingStepController::leave, this,
                [&left](const QString& route) { left.append(route); });
        begin(*controller);
        QVERIFY(controller->isLoading());
        QTRY_VERIFY(!controller->isLoading());
        QVERIFY(controller->loadError());
        QVERIFY2(controller->loadError()->contains(QStringLiteral("500")) ||
                     controller->loadError()->contains(QStringLiteral("The plan is not ready")),
                 qPrintable(controller->loadError().value_or(QString())));
        QVERIFY(left.isEmpty());
    }

    // A step closed while its first read runs cancels it: the connection that carried it closes,
    // nothing else is sent, and nothing is announced.
    void aClosedStepCancelsItsRead_data() { steps_data(); }
    void aClosedStepCancelsItsRead()
    {
        QFETCH(Made, made);
        QFETCH(Start, begin);
        QFETCH(QString, path);
        QFETCH(int, reads);
        LoopbackServiceHost host;
        host.fake.on("GET", path, FakeService::Reply::hanging());
        host.fake.on("GET", QStringLiteral("/oauth/connections"), FakeService::Reply::hanging());
        host.fake.on("GET", QStringLiteral("/oauth/product-connections"),
                     FakeService::Reply::hanging());
        host.fake.on("GET", QStringLiteral("/goals"), FakeService::Reply::hanging());
        std::unique_ptr<OnboardingStepController> controller =
            made(QStringLiteral("/onboarding/walker"));
        int announced = 0;
        QObject watcher;
        connect(controller.get(), &OnboardingStepController::changed, &watcher,
                [&announced] { ++announced; });
        connect(controller.get(), &OnboardingStepController::leave, &watcher,
                [&announced] { ++announced; });
        begin(*controller);
        QTRY_COMPARE(host.fake.count("GET", path), 1);
        // Every request the read makes at once is out, each on a connection of its own (an
        // answered one would leave its connection open for the next request). Counting the
        // connections alone could end the wait between two of them: one may be open before its
        // request has been read, or not yet accepted.
        QTRY_COMPARE(int(host.fake.requests().size()), reads);
        QTRY_COMPARE(host.fake.openConnectionCount(), reads);
        announced = 0;
        controller.reset();
        QTRY_COMPARE(host.fake.openConnectionCount(), 0);
        QCOMPARE(int(host.fake.requests().size()), reads);
        QCOMPARE(announced, 0);
    }
};

KELD_TEST(TestOnboardingStepControllers);
#include "tst_onboarding_step_controllers.moc"
