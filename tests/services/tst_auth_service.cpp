#include "support/test_registry.h"

#include "tst_auth_service_env.h"

#include "support/test_clock.h"

#include "models/ai_consent_status.h"
#include "services/rest/auth/auth_service.h"

#include <QElapsedTimer>
#include <QTest>

#include <chrono>
#include <memory>

using namespace AuthTest;
using namespace std::chrono_literals;

namespace {

const QString kUserData = QStringLiteral("user_data");
const QString kLastLeader = QStringLiteral("lastLeaderId");

void storeUser(const ordered_json& user = userJson())
{
    PreferencesStore::instance().setString(kUserData, QString::fromStdString(user.dump()));
}

void markMigrated()
{
    PreferencesStore::instance().setBool(QStringLiteral("fss_v10_migrated"), true);
}

// The migration's flag as the next start reads it: from the file, not from this run's memory.
bool migratedFlagIsOnDisk()
{
    auto& prefs = PreferencesStore::instance();
    prefs.reloadFrom(prefs.filePath());
    return prefs.getBool(QStringLiteral("fss_v10_migrated")) == std::optional(true);
}

} // namespace

class TestAuthService final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<AuthEnv>();
        m_auth = std::make_unique<AuthService>();
        m_auth->setRetryDelayBaseForTesting(5ms);
    }

    void cleanup()
    {
        const QStringList leaked = m_env->leakedSecrets();
        m_auth.reset();
        m_env.reset();
        QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join(QLatin1Char(','))));
    }

    void initializeRestoresStoredUserAndChecksDelegation_data()
    {
        QTest::addColumn<ordered_json>("memberships");
        QTest::addColumn<bool>("leaderStays");
        QTest::newRow("leader among memberships stays")
            << ordered_json::array({membership("L-2"), membership("L-1")}) << true;
        QTest::newRow("leader not among memberships is removed")
            << ordered_json::array({membership("L-2")}) << false;
        QTest::newRow("no membership list removes the leader") << ordered_json() << false;
    }

    void initializeRestoresStoredUserAndChecksDelegation()
    {
        QFETCH(ordered_json, memberships);
        QFETCH(bool, leaderStays);
        TestClock clock;
        markMigrated();
        storeUser();
        PreferencesStore::instance().setString(kLastLeader, QStringLiteral("L-1"));
        m_env->putSecure(QStringLiteral("access_token"), kAccess);
        m_env->putSecure(QStringLiteral("token_expires_at"),
                         QString::number(clock.nowMicros() / 1000 + 3600000));
        m_env->service.on("GET", "/auth/me",
                          FakeService::Reply::json(sessionEnvelope(memberships)));

        AUTH_AWAIT(settle(m_auth->initialize()));

        QVERIFY(m_auth->isInitialized());
        QVERIFY(m_auth->currentUser());
        QCOMPARE(m_auth->currentUser()->id(), QStringLiteral("u-1"));
        QCOMPARE(m_env->secure(QStringLiteral("user_id")), std::optional(QStringLiteral("u-1")));
        QVERIFY(m_auth->sessionContext());
        QCOMPARE(m_auth->sessionContext()->userId(), QStringLiteral("u-1"));
        QCOMPARE(PreferencesStore::instance().contains(kLastLeader), leaderStays);
        QCOMPARE(m_env->service.count("GET", "/auth/me"), 1);
        const QString log = m_env->logFile();
        QVERIFY(log.contains(QStringLiteral("[AUTH_INIT] Starting initialization")));
        QVERIFY(log.contains(QStringLiteral("[AUTH_INIT] Found stored user data")));
        QVERIFY(log.contains(QStringLiteral("[AUTH_INIT] Token not expired, skipping refresh")));
        QVERIFY(log.contains(QStringLiteral("[AUTH_INIT] Complete — authenticated=true")));
        QCOMPARE(m_env->capture.lines.contains(
                     QStringLiteral("[AuthService] Cleared stale delegation leader at boot: L-1")),
                 !leaderStays);
    }

    void initializeRunsOnce()
    {
        markMigrated();
        AUTH_AWAIT(settle(m_auth->initialize()));
        storeUser();
        AUTH_AWAIT(settle(m_auth->initialize()));
        QVERIFY(!m_auth->currentUser());
        QCOMPARE(m_env->logFile().count(QStringLiteral("[AUTH_INIT] Starting initialization")), 1);
    }

    void initializeWithUnreadableUserClearsStorage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not JSON") << QStringLiteral("{not json");
        QTest::newRow("no id") << QStringLiteral("{\"email\":\"a@example.com\"}");
    }

    void initializeWithUnreadableUserClearsStorage()
    {
        QFETCH(QString, stored);
        markMigrated();
        PreferencesStore::instance().setString(kUserData, stored);
        PreferencesStore::instance().setString(kLastLeader, QStringLiteral("L-1"));
        m_env->putSecure(QStringLiteral("access_token"), kAccess);

        AUTH_AWAIT(settle(m_auth->initialize()));

        QVERIFY(m_auth->isInitialized());
        QVERIFY(!m_auth->currentUser());
        QVERIFY(!PreferencesStore::instance().contains(kUserData));
        QVERIFY(!PreferencesStore::instance().contains(kLastLeader));
        // Tokens are not the start's to remove.
        QCOMPARE(m_env->secure(QStringLiteral("access_token")), std::optional(kAccess));
        const QString log = m_env->logFile();
        QVERIFY(log.contains(QStringLiteral("[AUTH_INIT] Init error: ")));
        QVERIFY(log.contains(QStringLiteral(" — clearing storage")));
        QVERIFY(log.contains(QStringLiteral("[AUTH_INIT] Complete — authenticated=false")));
    }

    void initializeWithExpiredTokenTriesRefreshAndStaysSignedIn()
    {
        TestClock clock;
        markMigrated();
        storeUser();
        m_env->putSecure(QStringLiteral("access_token"), kAccess);
        m_env->putSecure(QStringLiteral("token_expires_at"),
                         QString::number(clock.nowMicros() / 1000 - 1000));
        m_env->service.on("GET", "/auth/me", FakeService::Reply::json({{"status", "fail"}}, 500));

        AUTH_AWAIT(settle(m_auth->initialize()));

        const QString log = m_env->logFile();
        QVERIFY(log.contains(
            QStringLiteral("[AUTH_INIT] Token expired on startup, attempting refresh")));
        QVERIFY(log.contains(QStringLiteral("[AUTH_INIT] Token refresh")));
        QVERIFY(log.contains(QStringLiteral("[AUTH_INIT] Session context fetch failed but token "
                                            "valid — network error on startup")));
        QVERIFY(m_auth->currentUser());
        QVERIFY(log.contains(QStringLiteral("[AUTH_INIT] Complete — authenticated=true")));
    }

    void initializeWithoutStoredUserSignsInFromToken_data()
    {
        QTest::addColumn<bool>("hasToken");
        QTest::addColumn<ordered_json>("profile");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("no token, no request") << false << ordered_json() << false;
        QTest::newRow("profile wrapped in user")
            << true << ordered_json{{"user", userJson("u-7")}} << true;
        QTest::newRow("profile as the whole body") << true << userJson("u-7") << true;
    }

    void initializeWithoutStoredUserSignsInFromToken()
    {
        QFETCH(bool, hasToken);
        QFETCH(ordered_json, profile);
        QFETCH(bool, signedIn);
        markMigrated();
        PreferencesStore::instance().setString(kLastLeader, QStringLiteral("L-1"));
        if (hasToken) {
            m_env->putSecure(QStringLiteral("access_token"), kAccess);
        }
        m_env->service.on("GET", "/user/profile", FakeService::Reply::json(profile));

        AUTH_AWAIT(settle(m_auth->initialize()));

        QVERIFY(m_env->logFile().contains(
            QStringLiteral("[AUTH_INIT] No stored user data, trying auto-login")));
        QCOMPARE(m_auth->currentUser().has_value(), signedIn);
        QCOMPARE(m_env->service.count("GET", "/user/profile"), hasToken ? 1 : 0);
        QCOMPARE(m_env->service.count("GET", "/auth/me"), 0);
        if (signedIn) {
            QCOMPARE(m_auth->currentUser()->id(), QStringLiteral("u-7"));
            QVERIFY(
                PreferencesStore::instance().getString(kUserData)->contains(QStringLiteral("u-7")));
            QVERIFY(!PreferencesStore::instance().contains(kLastLeader));
        }
    }

    void autoLoginFailureClearsTokens()
    {
        m_env->putSecure(QStringLiteral("access_token"), kAccess);
        m_env->putSecure(QStringLiteral("refresh_token"), kRefresh);
        m_env->service.on("GET", "/user/profile", FakeService::Reply::json({{"id", 5}}));

        const auto result = settle(m_auth->tryAutoLogin());
        AUTH_AWAIT(result);

        QCOMPARE(*result->value, false);
        QVERIFY(!m_env->secure(QStringLiteral("access_token")));
        QVERIFY(!m_env->secure(QStringLiteral("refresh_token")));
        QVERIFY(m_env->capture.lines.join('\n').contains(
            QStringLiteral("[AuthService] Auto-login failed: ")));
    }

    void firstStartMigrationEmptiesTheSecureStore()
    {
        storeUser();
        m_env->putSecure(QStringLiteral("access_token"), kAccess);
        m_env->putSecure(QStringLiteral("refresh_token"), kRefresh);
        m_env->putSecure(QStringLiteral("token_expires_at"), QStringLiteral("99999999999999"));

        AUTH_AWAIT(settle(m_auth->initialize()));

        QVERIFY(migratedFlagIsOnDisk());
        QCOMPARE(m_env->store->keys(), QStringList{QStringLiteral("user_id")});
        QVERIFY(m_auth->currentUser());
        QCOMPARE(m_env->service.count("GET", "/auth/me"), 0);
        QVERIFY(
            m_env->logFile().contains(QStringLiteral("[AUTH_INIT] Complete — authenticated=true")));
    }

    void migrationFailureStillSetsTheFlag()
    {
        m_env->store->setFailing(true);
        AUTH_AWAIT(settle(m_auth->initialize()));
        QVERIFY(migratedFlagIsOnDisk());
        QVERIFY(m_env->logFile().contains(QStringLiteral("[AUTH_INIT] ")));
        QVERIFY(m_env->logFile().contains(QStringLiteral("FAILED")));
        QVERIFY(m_auth->isInitialized());
    }

    void accessTokenExpiry_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("failing");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<QString>("logged");
        const qint64 now = TestClock::kDefaultStartMicros / 1000;
        QTest::newRow("absent") << QString() << false << true
                                << "[AUTH_DIAG] isAccessTokenExpired: expiresAtStr=NULL, "
                                   "assuming expired";
        QTest::newRow("5 s ahead counts as expired")
            << QString::number(now + 5000) << false << true
            << QStringLiteral("[AUTH_DIAG] isAccessTokenExpired: true (expiresAt=%1, now=%2)")
                   .arg(now + 5000)
                   .arg(now);
        QTest::newRow("11 s ahead is valid")
            << QString::number(now + 11000) << false << false
            << QStringLiteral("[AUTH_DIAG] isAccessTokenExpired: false (expiresAt=%1, now=%2)")
                   .arg(now + 11000)
                   .arg(now);
        QTest::newRow("not a number") << QStringLiteral("abc") << false << true
                                      << "[AUTH_DIAG] isAccessTokenExpired KEYCHAIN_ERROR: ";
        QTest::newRow("store failure")
            << QString() << true << true << "[AUTH_DIAG] isAccessTokenExpired KEYCHAIN_ERROR: ";
    }

    void accessTokenExpiry()
    {
        QFETCH(QString, stored);
        QFETCH(bool, failing);
        QFETCH(bool, expired);
        QFETCH(QString, logged);
        TestClock clock;
        if (!stored.isNull()) {
            m_env->putSecure(QStringLiteral("token_expires_at"), stored);
        }
        m_env->store->setFailing(failing);

        const auto result = settle(m_auth->isAccessTokenExpired());
        AUTH_AWAIT(result);

        QCOMPARE(*result->value, expired);
        QVERIFY2(m_env->logFile().contains(logged), qPrintable(m_env->logFile()));
    }

    void sessionContextRead_data()
    {
        QTest::addColumn<QList<FakeService::Reply>>("replies");
        QTest::addColumn<int>("tries");
        QTest::addColumn<bool>("given");
        QTest::addColumn<bool>("storageCleared");
        using Reply = FakeService::Reply;
        QTest::newRow("500 three times gives nothing")
            << QList<Reply>{Reply::json({{"error", "boom"}}, 500)} << 3 << false << false;
        QTest::newRow("401 once, storage cleared")
            << QList<Reply>{Reply::json({{"error", "no"}}, 401)} << 1 << false << true;
        QTest::newRow("403 once, storage cleared")
            << QList<Reply>{Reply::json({{"error", "no"}}, 403)} << 1 << false << true;
        QTest::newRow("status error is retried")
            << QList<Reply>{Reply::json({{"status", "error"}})} << 3 << false << false;
        QTest::newRow("data that does not read is retried")
            << QList<Reply>{Reply::json({{"status", "success"}, {"data", {{"userId", 5}}}})} << 3
            << false << false;
        QTest::newRow("success on the second try")
            << QList<Reply>{Reply::json({}, 502), Reply::json(sessionEnvelope())} << 2 << true
            << false;
    }

    void sessionContextRead()
    {
        QFETCH(QList<FakeService::Reply>, replies);
        QFETCH(int, tries);
        QFETCH(bool, given);
        QFETCH(bool, storageCleared);
        storeUser();
        PreferencesStore::instance().setString(kLastLeader, QStringLiteral("L-1"));
        m_env->putSecure(QStringLiteral("access_token"), kAccess);
        m_env->putSecure(QStringLiteral("refresh_token"), kRefresh);
        m_env->service.on("GET", "/auth/me", replies);

        const auto result = settle(m_auth->fetchSessionContextWithRetry());
        AUTH_AWAIT(result);

        QCOMPARE(result->value->has_value(), given);
        QCOMPARE(m_auth->sessionContext().has_value(), given);
        QCOMPARE(m_env->service.count("GET", "/auth/me"), tries);
        QCOMPARE(!PreferencesStore::instance().contains(kUserData), storageCleared);
        QCOMPARE(!PreferencesStore::instance().contains(kLastLeader), storageCleared);
        QCOMPARE(m_env->secure(QStringLiteral("access_token")), std::optional(kAccess));
        QCOMPARE(m_env->secure(QStringLiteral("refresh_token")), std::optional(kRefresh));
    }

    void failedReadKeepsTheCachedContext()
    {
        m_env->putSecure(QStringLiteral("access_token"), kAccess);
        m_env->service.on("GET", "/auth/me",
                          QList<FakeService::Reply>{FakeService::Reply::json(sessionEnvelope()),
                                                    FakeService::Reply::json({}, 500)});
        AUTH_AWAIT(settle(m_auth->fetchSessionContext()));
        QVERIFY(m_auth->sessionContext());

        const auto result = settle(m_auth->fetchSessionContext());
        AUTH_AWAIT(result);
        QVERIFY(!*result->value);
        QVERIFY(m_auth->sessionContext());
        QCOMPARE(m_env->service.count("GET", "/auth/me"), 2);
    }

    void retriesWaitThreeHundredThenSixHundredMilliseconds()
    {
        // Zero restores the real base of 300 ms.
        m_auth->setRetryDelayBaseForTesting(0ms);
        m_env->putSecure(QStringLiteral("access_token"), kAccess);
        m_env->service.on("GET", "/auth/me", FakeService::Reply::json({}, 500));
        QElapsedTimer timer;
        QList<qint64> arrivals;
        connect(&m_env->service, &FakeService::requestReceived, this,
                [&](const FakeService::RecordedRequest&) { arrivals.append(timer.elapsed()); });
        timer.start();

        const auto result = settle(m_auth->fetchSessionContextWithRetry());
        QVERIFY(QTest::qWaitFor([&] { return result->done; }, 4000));

        QCOMPARE(arrivals.size(), 3);
        const qint64 firstWait = arrivals[1] - arrivals[0];
        const qint64 secondWait = arrivals[2] - arrivals[1];
        QVERIFY2(firstWait >= 295 && firstWait < 550, qPrintable(QString::number(firstWait)));
        QVERIFY2(secondWait >= 595 && secondWait < 850, qPrintable(QString::number(secondWait)));
    }

    void sessionContextReadWithoutTokenSendsNothing()
    {
        const auto result = settle(m_auth->fetchSessionContextWithRetry());
        AUTH_AWAIT(result);
        QVERIFY(!*result->value);
        QVERIFY(m_env->service.requests().isEmpty());
    }

    void applyAiConsent()
    {
        AiConsentStatus granted(AiConsentStatus::Fields{.granted = true, .requiresConsent = false});
        m_auth->applyAiConsent(granted);
        QVERIFY(!m_auth->sessionContext());

        m_env->putSecure(QStringLiteral("access_token"), kAccess);
        m_env->service.on("GET", "/auth/me", FakeService::Reply::json(sessionEnvelope()));
        AUTH_AWAIT(settle(m_auth->fetchSessionContext()));
        m_auth->applyAiConsent(granted);
        QVERIFY(m_auth->sessionContext()->aiConsent());
        QVERIFY(m_auth->sessionContext()->aiConsent()->granted());

        m_auth->clearCachedSessionContext();
        QVERIFY(!m_auth->sessionContext());
    }

    void tokenStoreOperations()
    {
        TestClock clock;
        AUTH_AWAIT(settle(m_auth->storeTokenPair(kAccess, 3600, kRefresh)));
        QCOMPARE(m_env->secure(QStringLiteral("access_token")), std::optional(kAccess));
        QCOMPARE(m_env->secure(QStringLiteral("refresh_token")), std::optional(kRefresh));
        QCOMPARE(m_env->secure(QStringLiteral("token_expires_at")),
                 std::optional(QString::number(clock.nowMicros() / 1000 + 3600000)));
        QVERIFY(m_env->logFile().contains(
            QStringLiteral("[AUTH_DIAG] storeTokenPair: success expiresIn=3600s")));

        const auto access = settle(m_auth->getAccessToken());
        AUTH_AWAIT(access);
        QCOMPARE(*access->value, std::optional(kAccess));
        QVERIFY(
            m_env->logFile().contains(QStringLiteral("[AUTH_DIAG] getAccessToken: present=true")));

        AUTH_AWAIT(settle(m_auth->clearTokens()));
        QVERIFY(m_env->store->keys().isEmpty());
        QVERIFY(m_env->logFile().contains(QStringLiteral("[AUTH_DIAG] clearTokens: success")));
    }

    void tokenStoreFailures()
    {
        m_env->store->setFailing(true);

        const auto stored = settle(m_auth->storeTokenPair(kAccess, 60, kRefresh));
        QVERIFY(QTest::qWaitFor([&] { return stored->done; }, 2000));
        QVERIFY2(stored->error, "storeTokenPair must pass the store failure on");

        const auto cleared = settle(m_auth->clearTokens());
        AUTH_AWAIT(cleared);
        const auto access = settle(m_auth->getAccessToken());
        AUTH_AWAIT(access);
        QVERIFY(!*access->value);
        const auto refresh = settle(m_auth->getRefreshToken());
        AUTH_AWAIT(refresh);
        QVERIFY(!*refresh->value);

        const QString log = m_env->logFile();
        for (const char* line : {"[AUTH_DIAG] storeTokenPair KEYCHAIN_ERROR: ",
                                 "[AUTH_DIAG] clearTokens KEYCHAIN_ERROR: ",
                                 "[AUTH_DIAG] getAccessToken KEYCHAIN_ERROR: ",
                                 "[AUTH_DIAG] getRefreshToken KEYCHAIN_ERROR: "}) {
            QVERIFY2(log.contains(QLatin1String(line)), line);
        }
    }

private:
    std::unique_ptr<AuthEnv> m_env;
    std::unique_ptr<AuthService> m_auth;
};

KELD_TEST(TestAuthService);
#include "tst_auth_service.moc"
