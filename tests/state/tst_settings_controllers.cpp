#include "support/await_task.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "services/settle_task.h"
#include "services/tst_dio_client_support.h"

#include "state/settings/accounts_connections_controller.h"
#include "services/engines/desktop_context_service.h"
#include "state/settings/cloud_connect_controller.h"
#include "state/settings/desktop_context_settings_controller.h"
#include "state/settings/key_setup_submission.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

using nlohmann::ordered_json;
using Reply = FakeService::Reply;

namespace {

const QString kKeyPath = QStringLiteral("/oauth/razorpay/byok");
const QString kConnections = QStringLiteral("/oauth/connections");
const QString kProducts = QStringLiteral("/oauth/product-connections");
const QString kIssues = QStringLiteral("/bios/connections/health-issues");
const QString kPrefs = QStringLiteral("/user/desktop-context-preferences");
const QString kSummary = QStringLiteral("/desktop-context/summary");
const QString kSurfaces = QStringLiteral("/oauth/cloud/aws/surfaces");
const QString kRecipe = QStringLiteral("/oauth/cloud/aws/grant-recipe");

ordered_json surface(const char* key, bool on)
{
    return {{"key", key},           {"label", key},         {"description", "What it reads."},
            {"defaultEnabled", on}, {"cadenceMinutes", 60}, {"caveats", ordered_json::array()}};
}

Reply catalogue()
{
    return Reply::json(
        {{"status", "success"},
         {"surfaces", ordered_json::array({surface("spend", true), surface("alarms", false),
                                           surface("findings", true)})}});
}

Reply recipe()
{
    return Reply::json({{"status", "success"}, {"recipe", {{"content", "{}"}}}});
}

Reply prefs(int retentionDays)
{
    return Reply::json({{"data",
                         {{"prefs",
                           {{"captureEnabled", false},
                            {"retentionDays", retentionDays},
                            {"captureVisibleText", true},
                            {"excludedApps", ordered_json::array()},
                            {"excludedDomains", ordered_json::array()},
                            {"pausedUntil", nullptr},
                            {"watchMode", "everything"},
                            {"allowedApps", ordered_json::array()},
                            {"allowedDomains", ordered_json::array()}}}}}});
}

Reply summary()
{
    return Reply::json(
        {{"data", {{"eventsStored", 3}, {"topApplications", ordered_json::array()}}}});
}

// A cloud controller whose submit answers `outcome`, or throws `failure` when it is given.
std::unique_ptr<CloudConnectController>
cloudController(std::optional<QString> failure = std::nullopt)
{
    return std::make_unique<CloudConnectController>(
        QStringLiteral("aws"), [failure](QStringList keys) -> QCoro::Task<CloudConnectOutcome> {
            if (failure) {
                throw CloudConnectException(*failure);
            }
            CloudConnectOutcome outcome;
            outcome.failedSurfaces = keys;
            co_return outcome;
        });
}

} // namespace

// The controllers of the settings and connector screens: the busy flags their pending requests
// are, the failures they hand on, and what closing their page mid-request leaves behind.
class TestSettingsControllers final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }
    void cleanup()
    {
        DesktopContextService::instance().resetForTesting();
        m_fixture.tearDown();
    }

    // The pending check is the wizard's busy flag; a second press while it runs sends nothing.
    void submissionIsBusyWhileItsCheckRuns()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("POST", kKeyPath, Reply::json({{"status", "success"}, {"id", "k-1"}}));
        KeySetupSubmission submission;
        QVERIFY(!submission.isSubmitting());
        auto first = settle(submission.call(kKeyPath, ordered_json{{"keyId", "a"}}));
        QVERIFY(submission.isSubmitting());
        auto second = settle(submission.call(kKeyPath, ordered_json{{"keyId", "b"}}));
        QVERIFY(second->done);
        QVERIFY(second->value && !second->value->has_value());
        QTRY_VERIFY_WITH_TIMEOUT(first->done, 3000);
        QVERIFY(!submission.isSubmitting());
        QVERIFY(first->value && first->value->has_value());
        QVERIFY((*first->value)->answered);
        QCOMPARE((*first->value)->body.value("id", ""), std::string("k-1"));
        QCOMPARE(fake.count("POST", kKeyPath), 1);
    }

    // A refusal comes back as the reply the wizard shows; it is no failure of the submission.
    void submissionHandsBackARefusal()
    {
        m_fixture.fake().on("POST", kKeyPath, Reply::json({{"message", "invalid_key"}}, 400));
        KeySetupSubmission submission;
        const std::optional<KeySetupReply> reply =
            TestAwait::awaitTask(submission.submit(kKeyPath, ordered_json::object()));
        QVERIFY(reply.has_value());
        QVERIFY(!reply->accepted);
        QCOMPARE(reply->errorCode, std::optional<QString>(QStringLiteral("invalid_key")));
        QVERIFY(!submission.isSubmitting());
    }

    // The wizard closed while its check runs: the request is aborted and its caller handed
    // nothing, so it touches no page.
    void closingMidSubmissionAbortsIt()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("POST", kKeyPath, Reply::hanging());
        auto submission = std::make_unique<KeySetupSubmission>();
        auto pending = settle(submission->call(kKeyPath, ordered_json::object()));
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("POST", kKeyPath), 1, 3000);
        submission.reset();
        QTRY_COMPARE_WITH_TIMEOUT(fake.openConnectionCount(), 0, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(pending->done, 3000);
        QVERIFY(!pending->error);
        QVERIFY(pending->value && !pending->value->has_value());
        QCOMPARE(fake.requests().size(), qsizetype(1));
    }

    // Loading until the first load is applied; a reload keeps the content and, of two, only the
    // newer one applies.
    void accountsLoadPhases()
    {
        FakeService& fake = m_fixture.fake();
        fake.on(
            "GET", kConnections,
            QList<Reply>{
                Reply::json({{"connections", {{{"provider", "google"}, {"connected", true}}}}}),
                // The older reload is still unanswered when the newer one starts.
                Reply::hanging(),
                Reply::json({{"connections", {{{"provider", "google"}, {"connected", false}}}}})});
        fake.on("GET", kProducts, Reply::json(ordered_json::array()));
        fake.on("GET", kIssues, Reply::json({{"issues", ordered_json::array()}}));
        AccountsConnectionsController accounts;
        QCOMPARE(accounts.phase(), AccountsConnectionsController::Phase::loading);
        QVERIFY(TestAwait::awaitTask(accounts.load()));
        QCOMPARE(accounts.phase(), AccountsConnectionsController::Phase::content);
        QCOMPARE(accounts.connectedProviders().value(QStringLiteral("google")), true);

        auto older = settle(accounts.load());
        QVERIFY(accounts.isReloading());
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("GET", kConnections), 2, 3000);
        auto newer = settle(accounts.load());
        QTRY_VERIFY_WITH_TIMEOUT(older->done && newer->done, 3000);
        QCOMPARE(older->value, std::optional<bool>(false));
        QCOMPARE(newer->value, std::optional<bool>(true));
        QCOMPARE(accounts.phase(), AccountsConnectionsController::Phase::content);
        QVERIFY(!accounts.isReloading());
        QCOMPARE(accounts.connectedProviders().value(QStringLiteral("google"), true), false);
    }

    // The settings page closed while its three reads run: all three are aborted, nothing is
    // applied and no further request follows.
    void closingTheAccountsPageMidLoadAbortsIt()
    {
        FakeService& fake = m_fixture.fake();
        for (const QString& path : {kConnections, kProducts, kIssues}) {
            fake.on("GET", path, Reply::hanging());
        }
        auto accounts = std::make_unique<AccountsConnectionsController>();
        auto pending = settle(accounts->load());
        // Each read has arrived, not only connected, before the requests are counted.
        for (const QString& path : {kConnections, kProducts, kIssues}) {
            QTRY_COMPARE_WITH_TIMEOUT(fake.count("GET", path), 1, 3000);
        }
        QCOMPARE(fake.openConnectionCount(), 3);
        const qsizetype sent = fake.requests().size();
        accounts.reset();
        QTRY_COMPARE_WITH_TIMEOUT(fake.openConnectionCount(), 0, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(pending->done, 3000);
        QVERIFY(!pending->error);
        QCOMPARE(pending->value, std::optional<bool>(false));
        QCOMPARE(fake.requests().size(), sent);
    }

    // The screen-awareness settings: loading, then the record or the load error (either read
    // failing).
    void desktopContextLoadPhases_data()
    {
        QTest::addColumn<Reply>("prefsReply");
        QTest::addColumn<Reply>("summaryReply");
        QTest::addColumn<int>("phase");
        QTest::newRow("loaded") << prefs(7) << summary()
                                << int(DesktopContextSettingsController::Phase::content);
        QTest::newRow("preferences fail") << Reply::json({{"message", "down"}}, 500) << summary()
                                          << int(DesktopContextSettingsController::Phase::error);
        QTest::newRow("summary fails") << prefs(7) << Reply::json({{"message", "down"}}, 500)
                                       << int(DesktopContextSettingsController::Phase::error);
    }

    void desktopContextLoadPhases()
    {
        QFETCH(Reply, prefsReply);
        QFETCH(Reply, summaryReply);
        QFETCH(int, phase);
        m_fixture.fake().on("GET", kPrefs, prefsReply);
        m_fixture.fake().on("GET", kSummary, summaryReply);
        DesktopContextSettingsController screen(DesktopContextService::instance());
        QCOMPARE(screen.phase(), DesktopContextSettingsController::Phase::loading);
        QVERIFY(TestAwait::awaitTask(screen.load()));
        QCOMPARE(int(screen.phase()), phase);
        const bool loaded = phase == int(DesktopContextSettingsController::Phase::content);
        QCOMPARE(screen.settings().has_value(), loaded);
        QCOMPARE(screen.errorText(),
                 loaded ? std::nullopt
                        : std::optional<QString>(DesktopContextSettingsController::kLoadError));
    }

    // A save counts as saving from the ask to its end; the capture is given the saved record,
    // and a refused save keeps the record shown.
    void desktopContextSaves_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("saved") << false;
        QTest::newRow("refused") << true;
    }

    void desktopContextSaves()
    {
        QFETCH(bool, refused);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", kPrefs, prefs(7));
        fake.on("GET", kSummary, summary());
        fake.on("PUT", kPrefs, refused ? Reply::json({{"message", "down"}}, 500) : prefs(1));
        DesktopContextSettingsController screen(DesktopContextService::instance());
        QVERIFY(TestAwait::awaitTask(screen.load()));
        auto saving = settle(screen.persist(
            [](DesktopContextSettingsController::Fields& fields) { fields.retentionDays = 1; }));
        QVERIFY(screen.isSaving());
        QTRY_VERIFY_WITH_TIMEOUT(saving->done, 3000);
        QVERIFY(!saving->error);
        QCOMPARE(saving->value, std::optional<std::optional<bool>>(!refused));
        QVERIFY(!screen.isSaving());
        QCOMPARE(screen.settings()->retentionDays(), refused ? 7 : 1);
        QCOMPARE(DesktopContextService::instance().settings().has_value(), !refused);
    }

    // The page closed while a save runs and another waits for its turn: the save is aborted,
    // the waiting one is never sent, neither caller is handed anything and the capture is given
    // no record.
    void closingTheScreenAwarenessPageMidSaveAbortsIt()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", kPrefs, prefs(7));
        fake.on("GET", kSummary, summary());
        fake.on("PUT", kPrefs, Reply::hanging());
        auto screen =
            std::make_unique<DesktopContextSettingsController>(DesktopContextService::instance());
        QVERIFY(TestAwait::awaitTask(screen->load()));
        auto first = settle(screen->persist(
            [](DesktopContextSettingsController::Fields& fields) { fields.retentionDays = 1; }));
        auto second = settle(screen->persist(
            [](DesktopContextSettingsController::Fields& fields) { fields.retentionDays = 30; }));
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("PUT", kPrefs), 1, 3000);
        screen.reset();
        QTRY_COMPARE_WITH_TIMEOUT(fake.openConnectionCount(), 0, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(first->done && second->done, 3000);
        QVERIFY(!first->error && !second->error);
        // Each settled, and handed nothing.
        QCOMPARE(first->value, std::optional<std::optional<bool>>(std::optional<bool>()));
        QCOMPARE(second->value, std::optional<std::optional<bool>>(std::optional<bool>()));
        QCOMPARE(fake.count("PUT", kPrefs), 1);
        QVERIFY(!DesktopContextService::instance().settings().has_value());
    }

    // The catalogue: loading from the start, then the surfaces with the default pick, or the
    // failure's sentence.
    void cloudCatalogPhases_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QString>("error");
        QTest::newRow("loaded") << catalogue()
                                << QStringList{QStringLiteral("spend"), QStringLiteral("findings")}
                                << QString();
        QTest::newRow("refused") << Reply::json({{"status", "error"}}) << QStringList()
                                 << CloudConnectController::kCatalogFailed;
        QTest::newRow("server error") << Reply::json({{"message", "x"}}, 500) << QStringList()
                                      << CloudConnectController::kCatalogFailed;
    }

    void cloudCatalogPhases()
    {
        QFETCH(Reply, reply);
        QFETCH(QStringList, picked);
        QFETCH(QString, error);
        m_fixture.fake().on("GET", kSurfaces, reply);
        auto cloud = cloudController();
        QVERIFY(cloud->isLoadingCatalog());
        QVERIFY(TestAwait::awaitTask(cloud->loadCatalog()));
        QVERIFY(!cloud->isLoadingCatalog());
        QCOMPARE(cloud->selected(), picked);
        QCOMPARE(cloud->catalogError().value_or(QString()), error);
    }

    // Of two recipe fetches only the newer applies, and a reply for a pick changed since is
    // left out; a kept recipe is not fetched again.
    void cloudRecipeFollowsThePick()
    {
        FakeService& fake = m_fixture.fake();
        fake.on("GET", kSurfaces, catalogue());
        // The older fetch is still unanswered when the newer one starts.
        fake.on("POST", kRecipe, QList<Reply>{Reply::hanging(), recipe()});
        auto cloud = cloudController();
        QVERIFY(TestAwait::awaitTask(cloud->loadCatalog()));
        auto older = settle(cloud->loadRecipe());
        QVERIFY(cloud->isLoadingRecipe());
        QTRY_COMPARE_WITH_TIMEOUT(fake.count("POST", kRecipe), 1, 3000);
        auto newer = settle(cloud->loadRecipe());
        QTRY_VERIFY_WITH_TIMEOUT(older->done && newer->done, 3000);
        QCOMPARE(older->value, std::optional<bool>(false));
        QCOMPARE(newer->value, std::optional<bool>(true));
        QVERIFY(!cloud->isLoadingRecipe());
        QCOMPARE(cloud->recipeKey(), QStringLiteral("findings,spend"));
        QVERIFY(!cloud->needsRecipe());
        QVERIFY(!TestAwait::awaitTask(cloud->loadRecipe()));

        cloud->toggle(QStringLiteral("alarms"));
        QVERIFY(cloud->needsRecipe());
        auto stale = settle(cloud->loadRecipe());
        cloud->toggle(QStringLiteral("alarms"));
        QTRY_VERIFY_WITH_TIMEOUT(stale->done, 3000);
        QVERIFY(!cloud->recipe());
        QVERIFY(!cloud->recipeError());
    }

    // The submit's failure: the cloud's own sentence, else the fallback; a success keeps the
    // verdicts.
    void cloudSubmitFailures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("shown");
        QTest::newRow("answered") << QString() << QString();
        QTest::newRow("refused") << QStringLiteral("That key cannot read the account.")
                                 << QStringLiteral("That key cannot read the account.");
    }

    void cloudSubmitFailures()
    {
        QFETCH(QString, failure);
        QFETCH(QString, shown);
        auto cloud =
            cloudController(failure.isEmpty() ? std::nullopt : std::optional<QString>(failure));
        QVERIFY(TestAwait::awaitTask(cloud->submit()));
        QVERIFY(!cloud->isSubmitting());
        QCOMPARE(cloud->submitError().value_or(QString()), shown);
        QCOMPARE(cloud->outcome().has_value(), failure.isEmpty());
    }

    // The cloud's own submit against the service: a success gives its verdicts and failed
    // surfaces; a refusal (status 200) and a failed request give the sentence of their code.
    void cloudCredentialReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("replyBody");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QStringList>("failedSurfaces");
        QTest::newRow("success keeps the verdicts")
            << 200
            << R"({"status":"success","verdicts":[{"surface":"spend","ok":true},)"
               R"({"surface":"alarms","ok":false}],"failedSurfaces":["alarms"]})"
            << QString() << QStringList{QStringLiteral("alarms")};
        QTest::newRow("refusal names its code")
            << 200 << R"({"status":"error","message":"aws_sts_denied"})"
            << QStringLiteral("said aws_sts_denied") << QStringList();
        QTest::newRow("error status names its code")
            << 400 << R"({"message":"aws_invalid_region"})"
            << QStringLiteral("said aws_invalid_region") << QStringList();
        QTest::newRow("error without a code")
            << 500 << R"("down")" << QStringLiteral("said none") << QStringList();
        QTest::newRow("success of another status is a refusal")
            << 200 << R"({"status":"pending"})" << QStringLiteral("said none") << QStringList();
    }

    void cloudCredentialReplies()
    {
        QFETCH(int, status);
        QFETCH(QString, replyBody);
        QFETCH(QString, sentence);
        QFETCH(QStringList, failedSurfaces);
        const QString path = QStringLiteral("/oauth/aws-key-setup");
        m_fixture.fake().on("POST", path,
                            Reply::json(ordered_json::parse(replyBody.toStdString()), status));
        const auto sentenceFor = [](const std::optional<QString>& code) {
            return QStringLiteral("said ") + code.value_or(QStringLiteral("none"));
        };
        QString shown;
        std::optional<CloudConnectOutcome> outcome;
        try {
            outcome = TestAwait::awaitTask(CloudConnectController::sendCredential(
                path,
                ordered_json{{"accessKeyId", "AKIA"},
                             {"surfaces", ordered_json::array({"spend", "alarms"})}},
                sentenceFor));
        } catch (const CloudConnectException& failure) {
            shown = failure.message();
        }
        QCOMPARE(shown, sentence);
        QCOMPARE(outcome.has_value(), sentence.isEmpty());
        if (outcome) {
            QCOMPARE(outcome->verdicts.size(), qsizetype(2));
            QCOMPARE(outcome->verdicts.at(1).surface, QStringLiteral("alarms"));
            QVERIFY(!outcome->verdicts.at(1).ok);
            QCOMPARE(outcome->failedSurfaces, failedSurfaces);
        }
        const auto posts = m_fixture.fake().requestsTo("POST", path);
        QCOMPARE(posts.size(), qsizetype(1));
        QCOMPARE(QString::fromStdString(posts.first().json().at("surfaces").dump()),
                 QStringLiteral(R"(["spend","alarms"])"));
    }

    // The cloud page closed while its catalogue or recipe loads: the request is aborted and
    // its caller told it was dropped.
    void closingTheCloudPageMidLoadAbortsIt_data()
    {
        QTest::addColumn<bool>("recipeStep");
        QTest::newRow("catalogue") << false;
        QTest::newRow("recipe") << true;
    }

    void closingTheCloudPageMidLoadAbortsIt()
    {
        QFETCH(bool, recipeStep);
        FakeService& fake = m_fixture.fake();
        fake.on("GET", kSurfaces, recipeStep ? catalogue() : Reply::hanging());
        fake.on("POST", kRecipe, Reply::hanging());
        auto cloud = cloudController();
        if (recipeStep) {
            QVERIFY(TestAwait::awaitTask(cloud->loadCatalog()));
        }
        auto pending = settle(recipeStep ? cloud->loadRecipe() : cloud->loadCatalog());
        QTRY_COMPARE_WITH_TIMEOUT(
            recipeStep ? fake.count("POST", kRecipe) : fake.count("GET", kSurfaces), 1, 3000);
        const qsizetype sent = fake.requests().size();
        cloud.reset();
        QTRY_COMPARE_WITH_TIMEOUT(fake.openConnectionCount(), 0, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(pending->done, 3000);
        QCOMPARE(pending->value, std::optional<bool>(false));
        QCOMPARE(fake.requests().size(), sent);
    }

private:
    DioTestSupport::Fixture m_fixture;
};

KELD_TEST(TestSettingsControllers);
#include "tst_settings_controllers.moc"
