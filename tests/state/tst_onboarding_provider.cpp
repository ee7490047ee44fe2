#include "support/await_task.h"
#include "support/message_capture.h"
#include "support/test_registry.h"
#include "repositories/tst_repository_support.h"

#include "repositories/onboarding_repository.h"
#include "state/onboarding_provider.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <chrono>

using namespace RepositoryTest;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kStatus = u"/onboarding"_s;
const QString kConfig = u"/onboarding/config"_s;
const QString kSummary = u"/onboarding/summary"_s;

Json status(const char* overall, const char* stepState)
{
    return {
        {"data",
         {{"userId", "u1"},
          {"overallStatus", overall},
          {"currentStepId", "introduction"},
          {"stepStatuses", {{"introduction", {{"status", stepState}}}, {"voice", "COMPLETED"}}}}}};
}

Json config(Json steps)
{
    return {{"data", {{"version", "1"}, {"steps", std::move(steps)}}}};
}

Json twoSteps()
{
    return Json::array({{{"id", "voice"}, {"order", 2}}, {{"id", "introduction"}, {"order", 1}}});
}

} // namespace

class TestOnboardingProvider final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_host = std::make_unique<RepositoryTestHost>();
        QVERIFY(m_host->isListening());
        // One nominal second lasts 2 ms.
        OnboardingProvider::setTimeScaleForTesting(2ms);
        OnboardingProvider::setProfileSourceForTesting(
            []() -> QCoro::Task<std::optional<Json>> { co_return std::nullopt; });
        m_host->fake.on("GET", kConfig, Reply::json(config(twoSteps())));
        m_host->fake.on("GET", kSummary, Reply::json({{"data", Json::object()}}));
    }

    void cleanup()
    {
        OnboardingProvider::setTimeScaleForTesting(std::nullopt);
        OnboardingProvider::setLoadTimeLimitForTesting(std::nullopt);
        OnboardingProvider::setProfileSourceForTesting({});
        m_host.reset();
    }

    void pollDelay_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("seconds");
        QTest::newRow("first poll") << 0 << 20;
        QTest::newRow("second") << 1 << 15;
        QTest::newRow("fourth") << 3 << 15;
        QTest::newRow("fifth") << 4 << 10;
        QTest::newRow("ninth") << 8 << 10;
        QTest::newRow("tenth") << 9 << 5;
        QTest::newRow("much later") << 40 << 5;
    }

    void pollDelay()
    {
        QFETCH(int, count);
        QFETCH(int, seconds);
        QCOMPARE(OnboardingProvider::pollDelay(count), std::chrono::milliseconds(seconds * 1000));
    }

    void pollsWithShrinkingDelaysWhileAStepRuns()
    {
        m_host->fake.on("GET", kStatus, Reply::json(status("IN_PROGRESS", "IN_PROGRESS")));
        OnboardingProvider provider;
        QList<qint64> delays;
        connect(&provider, &OnboardingProvider::pollScheduled, this,
                [&](std::chrono::milliseconds delay) { delays.append(delay.count() / 1000); });
        TestAwait::awaitTask(provider.initialize(), 5s);
        QVERIFY(provider.isPolling());
        QTRY_VERIFY_WITH_TIMEOUT(delays.size() >= 12, 5000);
        QCOMPARE(delays.mid(0, 12), (QList<qint64>{20, 15, 15, 15, 10, 10, 10, 10, 10, 5, 5, 5}));
        provider.dispose();
        QVERIFY(!provider.isPolling());
    }

    void completedStopsPollingWithOneSummaryRequest()
    {
        // Completed although a step is still marked in progress.
        m_host->fake.on("GET", kStatus,
                        QList<Reply>{Reply::json(status("IN_PROGRESS", "IN_PROGRESS")),
                                     Reply::json(status("IN_PROGRESS", "IN_PROGRESS")),
                                     Reply::json(status("COMPLETED", "IN_PROGRESS"))});
        MessageCapture capture;
        OnboardingProvider provider;
        QSignalSpy scheduled(&provider, &OnboardingProvider::pollScheduled);
        TestAwait::awaitTask(provider.initialize(), 5s);
        QTRY_COMPARE_WITH_TIMEOUT(m_host->fake.count("GET", kSummary), 1, 5000);
        QVERIFY(!provider.isPolling());
        QCOMPARE(provider.pollCount(), 2);
        QCOMPARE(linesStartingWith(capture.lines, u"[Onboarding] poll: stopping (complete=true)"_s)
                     .size(),
                 1);
        // Every poll scheduled has run, so none is left to ask again.
        QCOMPARE(scheduled.size(), provider.pollCount());
        QCOMPARE(m_host->fake.count("GET", kStatus), 3);
        QCOMPARE(m_host->fake.count("GET", kSummary), 1);
    }

    void noStepInProgressStopsWithoutASummary()
    {
        m_host->fake.on("GET", kStatus,
                        QList<Reply>{Reply::json(status("IN_PROGRESS", "IN_PROGRESS")),
                                     Reply::json(status("IN_PROGRESS", "COMPLETED"))});
        OnboardingProvider provider;
        TestAwait::awaitTask(provider.initialize(), 5s);
        QTRY_VERIFY_WITH_TIMEOUT(!provider.isPolling(), 5000);
        QCOMPARE(m_host->fake.count("GET", kSummary), 0);
        QCOMPARE(provider.progress(), 1.0);
    }

    void pollFailuresKeepPolling()
    {
        m_host->fake.on(
            "GET", kStatus,
            QList<Reply>{Reply::json(status("IN_PROGRESS", "IN_PROGRESS")), Reply::empty(500)});
        OnboardingProvider provider;
        TestAwait::awaitTask(provider.initialize(), 5s);
        QTRY_VERIFY_WITH_TIMEOUT(provider.pollCount() >= 3, 5000);
        QVERIFY(provider.isPolling());
        QVERIFY(provider.hasInProgressStep());
        provider.dispose();
    }

    void theJoinedLoadHasATimeLimit()
    {
        OnboardingProvider::setLoadTimeLimitForTesting(100ms);
        m_host->fake.on("GET", kStatus,
                        Reply::json(status("IN_PROGRESS", "PENDING")).withDelay(1s));
        OnboardingProvider provider;
        TestAwait::awaitTask(provider.initialize(), 5s);
        QCOMPARE(
            provider.error(),
            std::optional(u"Failed to load onboarding: Onboarding did not respond within 15s"_s));
        QVERIFY(!provider.isLoading());
        QCOMPARE(provider.status(), std::nullopt);
    }

    void loadsStepsInOrder()
    {
        m_host->fake.on("GET", kStatus, Reply::json(status("IN_PROGRESS", "PENDING")));
        OnboardingProvider provider;
        TestAwait::awaitTask(provider.initialize(), 5s);
        QVERIFY(!provider.error());
        QVERIFY(!provider.isPolling());
        QCOMPARE(provider.steps().first().id, u"introduction"_s);
        QCOMPARE(provider.currentStep()->id, u"introduction"_s);
        QCOMPARE(provider.progress(), 0.5);
        QCOMPARE(provider.getStepStatus(u"missing"_s).status, OnboardingStepState::pending);
    }

    void noConfiguredStepsGiveNoProgress()
    {
        m_host->fake.on("GET", kConfig, Reply::json(config(Json::array())));
        m_host->fake.on("GET", kStatus, Reply::json(status("IN_PROGRESS", "COMPLETED")));
        OnboardingProvider provider;
        TestAwait::awaitTask(provider.initialize(), 5s);
        QCOMPARE(provider.progress(), 0.0);
    }

    void aSecondSubmitWhileOneRunsIsRefused()
    {
        m_host->fake.on("PUT", u"/onboarding/kick-off"_s,
                        Reply::json({{"ok", true}}).withDelay(200ms));
        m_host->fake.on("GET", kStatus, Reply::json(status("IN_PROGRESS", "IN_PROGRESS")));
        OnboardingProvider provider;
        auto first = provider.submitStep(u"introduction"_s, Json{{"introduction", "Hi"}});
        QVERIFY(provider.isBusy());
        QVERIFY(!TestAwait::awaitTask(provider.skipStep(u"voice"_s)));
        QVERIFY(!TestAwait::awaitTask(provider.submitStep(u"introduction"_s, Json::object())));
        QVERIFY(TestAwait::awaitTask(std::move(first), 5s));
        QVERIFY(!provider.isBusy());
        QVERIFY(provider.isPolling());
        QCOMPARE(m_host->fake.count("PUT", u"/onboarding/kick-off"_s), 1);
        QCOMPARE(m_host->fake.count("PUT", u"/onboarding/steps/voice/skip"_s), 0);
        provider.dispose();
    }

    void failedActionsSetTheirError_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("submit") << 0 << u"Failed to submit step: "_s;
        QTest::newRow("retry") << 1 << u"Failed to retry step: "_s;
        QTest::newRow("skip") << 2 << u"Failed to skip step: "_s;
        QTest::newRow("complete") << 3 << u"Failed to complete onboarding: "_s;
    }

    void failedActionsSetTheirError()
    {
        QFETCH(int, which);
        QFETCH(QString, prefix);
        m_host->fake.on([](const FakeService::RecordedRequest&) { return true; },
                        [](const FakeService::RecordedRequest&) { return Reply::empty(500); });
        OnboardingProvider provider;
        bool ok = true;
        switch (which) {
        case 0:
            ok = TestAwait::awaitTask(provider.submitStep(u"s"_s, Json::object()));
            break;
        case 1:
            ok = TestAwait::awaitTask(provider.retryStep(u"s"_s));
            break;
        case 2:
            ok = TestAwait::awaitTask(provider.skipStep(u"s"_s));
            break;
        default:
            ok = TestAwait::awaitTask(provider.completeOnboarding());
        }
        QVERIFY(!ok);
        QVERIFY(!provider.isBusy());
        QVERIFY(provider.error().value_or(QString()).startsWith(prefix));
        QVERIFY(!provider.isPolling());
    }

    void togglePlatform_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("the last platform stays")
            << QStringList{"twitter"} << u"twitter"_s << QStringList{"twitter"};
        QTest::newRow("a new platform is appended")
            << QStringList{"twitter"} << u"linkedin"_s << QStringList{"twitter", "linkedin"};
        QTest::newRow("a picked platform is removed")
            << QStringList{"twitter", "linkedin"} << u"twitter"_s << QStringList{"linkedin"};
    }

    void togglePlatform()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, platform);
        QFETCH(QStringList, after);
        OnboardingProvider provider;
        if (before.contains(u"linkedin"_s)) {
            provider.togglePlatform(u"linkedin"_s);
        }
        QCOMPARE(provider.platforms(), before);
        QSignalSpy changed(&provider, &OnboardingProvider::changed);
        provider.togglePlatform(platform);
        QCOMPARE(provider.platforms(), after);
        QCOMPARE(changed.count(), 1);
    }

    void introPrefill_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("prefill");
        const auto text = [](const Json& json) { return QString::fromStdString(json.dump()); };
        QTest::newRow("name and introduction")
            << text({{"data", {{"name", " Ana "}, {"introduction", "Mayor"}}}}) << u"Ana - Mayor"_s;
        QTest::newRow("an introduction already starting with the name is not doubled")
            << text({{"name", "Ana"}, {"introduction", "Ana - Mayor"}}) << u"Ana - Mayor"_s;
        QTest::newRow("no name: the introduction alone")
            << text({{"introduction", "Mayor"}}) << u"Mayor"_s;
        QTest::newRow("no introduction") << text({{"name", "Ana"}}) << u"Ana - "_s;
        QTest::newRow("neither") << text({{"name", "  "}}) << QString();
    }

    void introPrefill()
    {
        QFETCH(QString, profile);
        QFETCH(QString, prefill);
        const auto result =
            OnboardingProvider::introPrefillFrom(Json::parse(profile.toStdString()));
        QCOMPARE(result.value_or(QString()), prefill);
        QCOMPARE(result.has_value(), !prefill.isNull());
    }

private:
    std::unique_ptr<RepositoryTestHost> m_host;
};

KELD_TEST(TestOnboardingProvider);
#include "tst_onboarding_provider.moc"
