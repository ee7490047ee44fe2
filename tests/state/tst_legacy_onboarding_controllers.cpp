#include "support/await_task.h"
#include "support/json_cell.h"
#include "support/test_registry.h"
#include "repositories/tst_repository_support.h"

#include "repositories/onboarding_repository.h"
#include "services/net/dio_client.h"
#include "state/onboarding/legacy_onboarding_controller.h"
#include "state/onboarding/legacy_onboarding_summary_controller.h"
#include "state/onboarding/onboarding_scheduler.h"
#include "state/onboarding_provider.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>

using namespace RepositoryTest;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Timers that run only when the test fires them.
class LegacyOnbScheduler final : public OnboardingScheduler {
public:
    struct Entry {
        Handle handle;
        std::chrono::milliseconds delay;
        QPointer<QObject> context;
        std::function<void()> callback;
    };

    Handle schedule(std::chrono::milliseconds delay, QObject* context,
                    std::function<void()> callback) override
    {
        pending.append({++next, delay, context, std::move(callback)});
        delays.append(delay.count());
        return next;
    }

    void cancel(Handle handle) override
    {
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [handle](const Entry& e) { return e.handle == handle; }),
                      pending.end());
    }

    bool fireNext()
    {
        if (pending.isEmpty()) {
            return false;
        }
        Entry entry = pending.takeFirst();
        if (entry.context) {
            entry.callback();
        }
        return true;
    }

    QList<Entry> pending;
    // Every delay ever asked for, in order.
    QList<qint64> delays;
    Handle next = 0;
};

Json legacyOnbStep(const char* id, int order, bool input = false, bool canSkip = false)
{
    return {{"id", id},
            {"order", order},
            {"title", id},
            {"requiresUserInput", input},
            {"canSkip", canSkip}};
}

Json legacyOnbConfig()
{
    return {{"data",
             {{"version", "1.0.0"},
              {"steps", Json::array({legacyOnbStep("research", 2, false, true),
                                     legacyOnbStep("introduction", 1, true),
                                     legacyOnbStep("goals", 3, true, true)})}}}};
}

Json legacyOnbStatus(const char* overall, Json steps, Json current = nullptr)
{
    return {{"data",
             {{"overallStatus", overall},
              {"stepStatuses", std::move(steps)},
              {"currentStepId", std::move(current)}}}};
}

const QString kLegacyOnbStatusPath = u"/onboarding"_s;
const QString kLegacyOnbSummaryPath = u"/onboarding/summary"_s;

} // namespace

class TestLegacyOnboardingControllers final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_host = std::make_unique<RepositoryTestHost>();
        QVERIFY(m_host->isListening());
        OnboardingProvider::setProfileSourceForTesting(
            []() -> QCoro::Task<std::optional<Json>> { co_return std::nullopt; });
        OnboardingRepository::setSessionRefreshForTesting([]() -> QCoro::Task<void> { co_return; });
        m_host->fake.on("GET", u"/onboarding/config"_s, Reply::json(legacyOnbConfig()));
        m_scheduler = std::make_unique<LegacyOnbScheduler>();
        m_home = u"/dashboard"_s;
    }

    void cleanup()
    {
        OnboardingProvider::setProfileSourceForTesting({});
        OnboardingRepository::setSessionRefreshForTesting({});
        m_host.reset();
        m_scheduler.reset();
    }

    void pollsAtShrinkingDelaysUntilCompleted()
    {
        const Json running = legacyOnbStatus("IN_PROGRESS", {{"introduction", "IN_PROGRESS"}});
        m_host->fake.on(
            "GET", kLegacyOnbStatusPath,
            QList<Reply>{
                Reply::json(running), Reply::json(running), Reply::json(running),
                Reply::json(running), Reply::json(running),
                Reply::json(legacyOnbStatus("COMPLETED", {{"introduction", "COMPLETED"}}))});
        m_host->fake.on("GET", kLegacyOnbSummaryPath, Reply::json(Json::object()));
        auto controller = makePageController();
        QSignalSpy moves(controller.get(), &LegacyOnboardingController::navigateTo);
        TestAwait::awaitTask(controller->initialize(), 5s);
        QCOMPARE(controller->phase(), LegacyOnboardingController::Phase::content);
        for (int poll = 1; poll <= 5; ++poll) {
            QVERIFY(m_scheduler->fireNext());
            QTRY_COMPARE_WITH_TIMEOUT(m_host->fake.count("GET", kLegacyOnbStatusPath), poll + 1,
                                      5000);
            QTRY_VERIFY_WITH_TIMEOUT(!m_scheduler->pending.isEmpty() || !moves.isEmpty(), 5000);
        }
        QCOMPARE(m_scheduler->delays, (QList<qint64>{20000, 15000, 15000, 15000, 10000}));
        // The fifth re-read said completed: polling stops and the page moves to the summary.
        QTRY_COMPARE_WITH_TIMEOUT(moves.size(), 1, 5000);
        QCOMPARE(moves.first().first().toString(), u"/onboarding/summary"_s);
        QVERIFY(m_scheduler->pending.isEmpty());
    }

    void completedAtTheFirstLoadMovesToTheSummaryOnce()
    {
        m_host->fake.on("GET", kLegacyOnbStatusPath,
                        Reply::json(legacyOnbStatus("completed", Json::object())));
        auto controller = makePageController();
        QSignalSpy moves(controller.get(), &LegacyOnboardingController::navigateTo);
        TestAwait::awaitTask(controller->initialize(), 5s);
        controller->togglePlatform(u"linkedin"_s);
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves.first().first().toString(), u"/onboarding/summary"_s);
    }

    void aLoadThatFailsShowsTheErrorUntilTryAgain_data()
    {
        QTest::addColumn<JsonCell>("config");
        QTest::addColumn<int>("statusCode");
        QTest::newRow("an order written 2.0")
            << JsonCell{{{"data", {{"steps", {{{"id", "introduction"}, {"order", 2.0}}}}}}}} << 200;
        QTest::newRow("the status fails") << JsonCell{legacyOnbConfig()} << 503;
    }

    void aLoadThatFailsShowsTheErrorUntilTryAgain()
    {
        QFETCH(JsonCell, config);
        QFETCH(int, statusCode);
        m_host->fake.on("GET", u"/onboarding/config"_s,
                        QList<Reply>{Reply::json(config.value), Reply::json(legacyOnbConfig())});
        m_host->fake.on(
            "GET", kLegacyOnbStatusPath,
            QList<Reply>{Reply::json(legacyOnbStatus("IN_PROGRESS", Json::object()), statusCode),
                         Reply::json(legacyOnbStatus("IN_PROGRESS", Json::object()))});
        auto controller = makePageController();
        TestAwait::awaitTask(controller->initialize(), 5s);
        QCOMPARE(controller->phase(), LegacyOnboardingController::Phase::error);
        QVERIFY2(controller->errorText().startsWith(u"Failed to load onboarding: "_s),
                 qPrintable(controller->errorText()));
        QVERIFY(!controller->provider().config());
        TestAwait::awaitTask(controller->initialize(), 5s);
        QCOMPARE(controller->phase(), LegacyOnboardingController::Phase::content);
        QCOMPARE(controller->stepToShow()->id, u"introduction"_s);
    }

    void stepToShow_data()
    {
        QTest::addColumn<JsonCell>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("allFinished");
        QTest::newRow("the current step")
            << JsonCell{legacyOnbStatus("IN_PROGRESS", Json::object(), "goals")} << "goals"
            << false;
        QTest::newRow("a current id not configured")
            << JsonCell{legacyOnbStatus("IN_PROGRESS", {{"introduction", "COMPLETED"}}, "voice")}
            << "research" << false;
        QTest::newRow("failed and skipped are passed over")
            << JsonCell{legacyOnbStatus("IN_PROGRESS",
                                        {{"introduction", "FAILED"}, {"research", "SKIPPED"}})}
            << "goals" << false;
        QTest::newRow("every step finished")
            << JsonCell{legacyOnbStatus(
                   "IN_PROGRESS",
                   {{"introduction", "COMPLETED"}, {"research", "FAILED"}, {"goals", "SKIPPED"}})}
            << "" << true;
    }

    void stepToShow()
    {
        QFETCH(JsonCell, status);
        QFETCH(QString, shown);
        QFETCH(bool, allFinished);
        m_host->fake.on("GET", kLegacyOnbStatusPath, Reply::json(status.value));
        auto controller = makePageController();
        QSignalSpy moves(controller.get(), &LegacyOnboardingController::navigateTo);
        TestAwait::awaitTask(controller->initialize(), 5s);
        QCOMPARE(controller->stepToShow() ? controller->stepToShow()->id : QString(), shown);
        QCOMPARE(controller->allStepsFinished(), allFinished);
        // Nothing moves until the overall state says completed.
        QVERIFY(moves.isEmpty());
    }

    void introductionSubmitNeedsALinkedinUsername_data()
    {
        QTest::addColumn<QStringList>("toggles");
        QTest::addColumn<QString>("username");
        QTest::addColumn<bool>("canSubmit");
        QTest::addColumn<JsonCell>("sent");
        QTest::newRow("twitter only") << QStringList{} << "" << true
                                      << JsonCell{{{"step", "introduction"},
                                                   {"introduction", "Hi"},
                                                   {"onboardingPlatforms", {"twitter"}}}};
        QTest::newRow("linkedin with a blank username")
            << QStringList{"linkedin"} << "   " << false
            << JsonCell{{{"step", "introduction"},
                         {"introduction", "Hi"},
                         {"onboardingPlatforms", {"twitter", "linkedin"}},
                         {"linkedinUsername", "   "}}};
        QTest::newRow("linkedin with a username")
            << QStringList{"linkedin"} << "ada" << true
            << JsonCell{{{"step", "introduction"},
                         {"introduction", "Hi"},
                         {"onboardingPlatforms", {"twitter", "linkedin"}},
                         {"linkedinUsername", "ada"}}};
        QTest::newRow("linkedin deselected keeps the username")
            << QStringList{"linkedin", "twitter"} << "ada" << true
            << JsonCell{{{"step", "introduction"},
                         {"introduction", "Hi"},
                         {"onboardingPlatforms", {"linkedin"}},
                         {"linkedinUsername", "ada"}}};
        QTest::newRow("the only platform stays picked")
            << QStringList{"twitter"} << "" << true
            << JsonCell{{{"step", "introduction"},
                         {"introduction", "Hi"},
                         {"onboardingPlatforms", {"twitter"}}}};
    }

    void introductionSubmitNeedsALinkedinUsername()
    {
        QFETCH(QStringList, toggles);
        QFETCH(QString, username);
        QFETCH(bool, canSubmit);
        QFETCH(JsonCell, sent);
        m_host->fake.on("GET", kLegacyOnbStatusPath,
                        Reply::json(legacyOnbStatus("IN_PROGRESS", Json::object())));
        m_host->fake.on("PUT", u"/onboarding/kick-off"_s, Reply::json(Json::object()));
        auto controller = makePageController();
        TestAwait::awaitTask(controller->initialize(), 5s);
        if (!username.isEmpty()) {
            controller->setLinkedinUsername(username);
        }
        for (const QString& platform : toggles) {
            controller->togglePlatform(platform);
        }
        QCOMPARE(controller->canSubmit(u"introduction"_s), canSubmit);
        QVERIFY(controller->canSubmit(u"goals"_s));
        TestAwait::awaitTask(controller->submit(u"introduction"_s, u"Hi"_s), 5s);
        const auto kickOffs = m_host->fake.requestsTo("PUT", u"/onboarding/kick-off"_s);
        QCOMPARE(kickOffs.size(), 1);
        QCOMPARE(QString::fromStdString(kickOffs.first().json().dump()),
                 QString::fromStdString(sent.value.dump()));
    }

    void actionsRefusedWhileASubmitRunsToastWithoutAnErrorState_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("toast");
        QTest::newRow("skip") << "skip"
                              << "Failed to skip step";
        QTest::newRow("retry") << "retry"
                               << "Failed to retry step";
    }

    void actionsRefusedWhileASubmitRunsToastWithoutAnErrorState()
    {
        QFETCH(QString, action);
        QFETCH(QString, toast);
        m_host->fake.on("GET", kLegacyOnbStatusPath,
                        Reply::json(legacyOnbStatus("IN_PROGRESS", {{"goals", "FAILED"}})));
        m_host->fake.on("PUT", u"/onboarding/kick-off"_s, Reply::hanging());
        auto controller = makePageController();
        QSignalSpy toasts(controller.get(), &LegacyOnboardingController::failureToast);
        TestAwait::awaitTask(controller->initialize(), 5s);
        auto submitting = controller->submit(u"introduction"_s, u"Hi"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_host->fake.count("PUT", u"/onboarding/kick-off"_s), 1, 5000);
        if (action == QLatin1String("skip")) {
            TestAwait::awaitTask(controller->skip(u"goals"_s), 5s);
        } else {
            TestAwait::awaitTask(controller->retry(u"goals"_s), 5s);
        }
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().first().toString(), toast);
        QCOMPARE(controller->phase(), LegacyOnboardingController::Phase::content);
        QCOMPARE(m_host->fake.count("PUT", u"/onboarding/steps/goals/skip"_s), 0);
        QCOMPARE(m_host->fake.count("POST", u"/onboarding/steps/goals/retry"_s), 0);
        controller.reset();
    }

    void failedActionsToastTheProviderTextAndShowTheErrorState()
    {
        m_host->fake.on("GET", kLegacyOnbStatusPath,
                        Reply::json(legacyOnbStatus("IN_PROGRESS", {{"goals", "FAILED"}})));
        m_host->fake.on("POST", u"/onboarding/steps/goals/retry"_s,
                        Reply::json({{"message", "Step locked"}}, 409));
        auto controller = makePageController();
        QSignalSpy toasts(controller.get(), &LegacyOnboardingController::failureToast);
        TestAwait::awaitTask(controller->initialize(), 5s);
        TestAwait::awaitTask(controller->retry(u"goals"_s), 5s);
        QCOMPARE(controller->phase(), LegacyOnboardingController::Phase::error);
        QVERIFY(controller->errorText().startsWith(u"Failed to retry step: "_s));
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().first().toString(), controller->errorText());
    }

    void leavingGoesHomeForTheWindow_data()
    {
        QTest::addColumn<bool>("dontShowAgain");
        QTest::addColumn<QString>("home");
        QTest::addColumn<int>("completions");
        QTest::newRow("skip for now, wide") << false << "/dashboard" << 0;
        QTest::newRow("skip for now, narrow") << false << "/unified-home" << 0;
        QTest::newRow("don't show again") << true << "/dashboard" << 1;
    }

    void leavingGoesHomeForTheWindow()
    {
        QFETCH(bool, dontShowAgain);
        QFETCH(QString, home);
        QFETCH(int, completions);
        m_home = home;
        m_host->fake.on("GET", kLegacyOnbStatusPath,
                        Reply::json(legacyOnbStatus("IN_PROGRESS", Json::object())));
        m_host->fake.on("PUT", u"/onboarding/complete"_s,
                        Reply::json(legacyOnbStatus("COMPLETED", Json::object())));
        auto controller = makePageController();
        QSignalSpy moves(controller.get(), &LegacyOnboardingController::navigateTo);
        TestAwait::awaitTask(controller->initialize(), 5s);
        if (dontShowAgain) {
            TestAwait::awaitTask(controller->dontShowAgain(), 5s);
        } else {
            controller->skipForNow();
        }
        // Home only: the completed reply of "don't show again" leads nowhere else.
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves.first().first().toString(), home);
        QCOMPARE(m_host->fake.count("PUT", u"/onboarding/complete"_s), completions);
        if (dontShowAgain) {
            QCOMPARE(m_host->fake.requestsTo("PUT", u"/onboarding/complete"_s).first().body,
                     QByteArray(R"({"reason":"user_skipped"})"));
        }
    }

    void summaryRefetchesOnceWithoutACard_data()
    {
        QTest::addColumn<bool>("cardAtFirst");
        QTest::addColumn<bool>("cardAtRepeat");
        QTest::newRow("a card at once") << true << false;
        QTest::newRow("the card comes with the repeat") << false << true;
        QTest::newRow("no card at all") << false << false;
    }

    void summaryRefetchesOnceWithoutACard()
    {
        QFETCH(bool, cardAtFirst);
        QFETCH(bool, cardAtRepeat);
        const Json card = {{"cardId", "c1"}, {"supportLink", "keld.example/s/c1"}};
        Json first = {{"steps", Json::array()}};
        Json repeat = first;
        if (cardAtFirst) {
            first["supporterCard"] = card;
        }
        if (cardAtRepeat) {
            repeat["supporterCard"] = card;
        }
        m_host->fake.on(
            "GET", kLegacyOnbSummaryPath,
            QList<Reply>{Reply::json({{"data", first}}), Reply::json({{"data", repeat}})});
        auto controller = makeSummaryController();
        QCOMPARE(controller->phase(), LegacyOnboardingSummaryController::Phase::loading);
        TestAwait::awaitTask(controller->fetchSummary(), 5s);
        QCOMPARE(controller->phase(), LegacyOnboardingSummaryController::Phase::content);
        QCOMPARE(controller->summary()->supporterCard.has_value(), cardAtFirst);
        if (cardAtFirst) {
            QVERIFY(m_scheduler->delays.isEmpty());
        } else {
            QCOMPARE(m_scheduler->delays, QList<qint64>{4000});
            QVERIFY(m_scheduler->fireNext());
            QTRY_COMPARE_WITH_TIMEOUT(m_host->fake.count("GET", kLegacyOnbSummaryPath), 2, 5000);
            QTRY_COMPARE_WITH_TIMEOUT(controller->summary()->supporterCard.has_value(),
                                      cardAtRepeat, 5000);
            // A repeat schedules no other.
            QCOMPARE(m_scheduler->delays.size(), 1);
        }
        QCOMPARE(m_host->fake.count("GET", kLegacyOnbSummaryPath), cardAtFirst ? 1 : 2);
    }

    void summaryFailureThenRetry()
    {
        m_host->fake.on("GET", kLegacyOnbSummaryPath,
                        QList<Reply>{Reply::json({{"message", "Down"}}, 503),
                                     Reply::json({{"supporterCard", {{"cardId", "c"}}}})});
        auto controller = makeSummaryController();
        TestAwait::awaitTask(controller->fetchSummary(), 5s);
        QCOMPARE(controller->phase(), LegacyOnboardingSummaryController::Phase::error);
        QVERIFY(controller->errorText().startsWith(u"Failed to load summary: "_s));
        TestAwait::awaitTask(controller->fetchSummary(), 5s);
        QCOMPARE(controller->phase(), LegacyOnboardingSummaryController::Phase::content);
        QVERIFY(controller->errorText().isEmpty());
    }

    void summaryClosedMidRequestChangesNothing()
    {
        m_host->fake.on("GET", kLegacyOnbSummaryPath, Reply::hanging());
        auto controller = makeSummaryController();
        QSignalSpy changes(controller.get(), &LegacyOnboardingSummaryController::changed);
        auto loading = controller->fetchSummary();
        QTRY_COMPARE_WITH_TIMEOUT(m_host->fake.count("GET", kLegacyOnbSummaryPath), 1, 5000);
        controller.reset();
        TestAwait::awaitTask(std::move(loading), 5s);
        QTRY_COMPARE_WITH_TIMEOUT(m_host->fake.openConnectionCount(), 0, 5000);
        QVERIFY(changes.isEmpty());
        QVERIFY(m_scheduler->delays.isEmpty());
    }

    void summaryGoesToTheSessionsHome()
    {
        auto controller = makeSummaryController();
        QSignalSpy moves(controller.get(), &LegacyOnboardingSummaryController::navigateTo);
        TestAwait::awaitTask(controller->goHome(), 5s);
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves.first().first().toString(), u"/unified-home"_s);
    }

private:
    std::unique_ptr<LegacyOnboardingController> makePageController()
    {
        LegacyOnboardingController::Inputs inputs;
        inputs.repository = std::make_shared<OnboardingRepository>(DioClient::instance());
        inputs.scheduler = m_scheduler.get();
        inputs.windowHome = [this] { return m_home; };
        return std::make_unique<LegacyOnboardingController>(std::move(inputs));
    }

    std::unique_ptr<LegacyOnboardingSummaryController> makeSummaryController()
    {
        LegacyOnboardingSummaryController::Inputs inputs;
        inputs.repository = std::make_shared<OnboardingRepository>(DioClient::instance());
        inputs.scheduler = m_scheduler.get();
        inputs.homeRoute = []() -> QCoro::Task<QString> { co_return u"/unified-home"_s; };
        return std::make_unique<LegacyOnboardingSummaryController>(std::move(inputs));
    }

    std::unique_ptr<RepositoryTestHost> m_host;
    std::unique_ptr<LegacyOnbScheduler> m_scheduler;
    QString m_home = u"/dashboard"_s;
};

KELD_TEST(TestLegacyOnboardingControllers);
#include "tst_legacy_onboarding_controllers.moc"
