#include "support/test_registry.h"

#include "tst_auth_service_env.h"

#include "support/credential_service_double.h"
#include "support/test_clock.h"

#include "services/app_wide/ui_bridge.h"
#include "services/rest/auth/auth_service.h"
#include "services/stores/keychain_secure_store.h"
#include "services/stores/preferences_store.h"
#include "services/stores/secure_store.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <memory>
#include <optional>

namespace {

const QString kPendingOldAccess = QStringLiteral("tok-OLD-access-a11c");
const QString kPendingOldRefresh = QStringLiteral("tok-OLD-refresh-b22d");
const QString kPendingServiceName = QStringLiteral("keld-tests-pending");

AuthTest::ordered_json pendingSignInReply(const char* userId)
{
    return AuthTest::ordered_json{{"user", AuthTest::userJson(userId)},
                                  {"access_token", AuthTest::kAccess.toStdString()},
                                  {"refresh_token", AuthTest::kRefresh.toStdString()}};
}

} // namespace

class TestKeychainPendingChanges final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<TestClock>();
        m_env = std::make_unique<AuthTest::AuthEnv>();
        m_machine = std::make_shared<CredentialServiceDouble::Machine>();
        m_toasts.clear();
        UiBridge::instance().install(
            {[] { return true; },
             [this](const UiBridge::Toast& toast) { m_toasts.append(toast.title); },
             {},
             {},
             {}});
        startRun();
    }

    void cleanup()
    {
        const QStringList leaked = m_env->leakedSecrets();
        m_auth.reset();
        UiBridge::instance().uninstall();
        SecureStore::setInstance(nullptr);
        m_env.reset();
        m_clock.reset();
        QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join(QLatin1Char(','))));
    }

    // A keyring that answers reads but turns writes down (a locked collection).
    void refusedWritesKeepTheSignIn_data()
    {
        QTest::addColumn<bool>("nextChanceIsAWrite");
        QTest::newRow("handed over at the next read") << false;
        QTest::newRow("handed over at the next write") << true;
    }

    void refusedWritesKeepTheSignIn()
    {
        QFETCH(bool, nextChanceIsAWrite);
        m_machine->refuseWrites = true;
        m_env->service.on("POST", "/auth/login",
                          FakeService::Reply::json(pendingSignInReply("u-1")));

        const auto signedIn = AuthTest::settle(
            m_auth->signInWithEmail(QStringLiteral("ana@example.com"), AuthTest::kPassword));
        AUTH_AWAIT(signedIn);
        QVERIFY(m_auth->currentUser());
        QCOMPARE(m_auth->currentUser()->id(), QStringLiteral("u-1"));
        QVERIFY(m_machine->entries.isEmpty());

        // The session is held for the run.
        const auto access = AuthTest::settle(m_auth->getAccessToken());
        AUTH_AWAIT(access);
        QCOMPARE(*access->value, std::optional(AuthTest::kAccess));
        // A second refused write tells nothing new.
        AUTH_AWAIT(
            AuthTest::settle(m_auth->storeTokenPair(AuthTest::kAccess, 3600, AuthTest::kRefresh)));
        QCOMPARE(m_toasts, QStringList{KeychainSecureStore::unsavedNoticeTitle()});

        // Nothing of the session reached a plain file.
        QDirIterator files(m_env->dir.path(), QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray content = file.readAll();
            for (const QString& secret : {AuthTest::kAccess, AuthTest::kRefresh}) {
                QVERIFY2(!content.contains(secret.toUtf8()), qPrintable(file.fileName()));
            }
        }

        m_machine->refuseWrites = false;
        // Within a minute of the refusal nothing is handed over again.
        AUTH_AWAIT(
            AuthTest::settle(SecureStore::instance().read(QStringLiteral("token_expires_at"))));
        QVERIFY(m_machine->entries.isEmpty());
        m_clock->advance(KeychainSecureStore::retryInterval());
        if (nextChanceIsAWrite) {
            AUTH_AWAIT(AuthTest::settle(SecureStore::instance().write(
                QStringLiteral("token_expires_at"), QStringLiteral("1"))));
        } else {
            AUTH_AWAIT(
                AuthTest::settle(SecureStore::instance().read(QStringLiteral("token_expires_at"))));
        }
        QCOMPARE(m_machine->entries.value(QStringLiteral("access_token")), AuthTest::kAccess);
        QCOMPARE(m_machine->entries.value(QStringLiteral("refresh_token")), AuthTest::kRefresh);
        QCOMPARE(m_machine->entries.value(QStringLiteral("user_id")), QStringLiteral("u-1"));
        QVERIFY(!m_store->hasPendingChanges());
        QCOMPARE(m_toasts, QStringList{KeychainSecureStore::unsavedNoticeTitle()});

        // The next run comes back signed in.
        startRun();
        const auto restored =
            AuthTest::settle(SecureStore::instance().read(QStringLiteral("access_token")));
        AUTH_AWAIT(restored);
        QCOMPARE(*restored->value, std::optional(AuthTest::kAccess));
    }

    // The previous account's entries are in the keyring; the keyring fails at the first call of
    // the run and the user signs out, or signs in with another account.
    void failedRemovalIsMadeBeforeTheNextRead_data()
    {
        QTest::addColumn<bool>("signInAsOther");
        QTest::addColumn<bool>("answersLaterInTheRun");
        QTest::addColumn<bool>("removalsRefusedAtNextStart");
        QTest::newRow("sign-out, next start") << false << false << false;
        QTest::newRow("sign-out, answers again in the run") << false << true << false;
        QTest::newRow("sign-out, still refusing removals at next start") << false << false << true;
        QTest::newRow("other account, next start") << true << false << false;
        QTest::newRow("other account, answers again in the run") << true << true << false;
    }

    void failedRemovalIsMadeBeforeTheNextRead()
    {
        QFETCH(bool, signInAsOther);
        QFETCH(bool, answersLaterInTheRun);
        QFETCH(bool, removalsRefusedAtNextStart);
        m_machine->entries = {
            {QStringLiteral("access_token"), kPendingOldAccess},
            {QStringLiteral("refresh_token"), kPendingOldRefresh},
            {QStringLiteral("token_expires_at"), QStringLiteral("99999999999999")},
            {QStringLiteral("user_id"), QStringLiteral("u-old")}};
        m_machine->unreachable = true;

        if (signInAsOther) {
            m_env->service.on("POST", "/auth/login",
                              FakeService::Reply::json(pendingSignInReply("u-2")));
            AUTH_AWAIT(AuthTest::settle(
                m_auth->signInWithEmail(QStringLiteral("bo@example.com"), AuthTest::kPassword)));
            QCOMPARE(m_auth->currentUser()->id(), QStringLiteral("u-2"));
            QCOMPARE(m_toasts, QStringList{KeychainSecureStore::unsavedNoticeTitle()});
        } else {
            m_env->service.on("POST", "/auth/logout", FakeService::Reply::json({{"ok", true}}));
            AUTH_AWAIT(
                AuthTest::settle(m_auth->signOut(QStringLiteral("user_initiated_rail_menu"))));
            QCOMPARE(m_toasts, QStringList{KeychainSecureStore::unavailableNoticeTitle()});
            // The run never hands the removed entries back.
            const auto access = AuthTest::settle(m_auth->getAccessToken());
            AUTH_AWAIT(access);
            QCOMPARE(*access->value, std::nullopt);
        }
        QVERIFY(m_store->hasPendingChanges());
        QVERIFY(
            PreferencesStore::instance().contains(KeychainSecureStore::pendingRemovalPreference()));

        m_machine->unreachable = false;
        if (answersLaterInTheRun) {
            m_clock->advance(KeychainSecureStore::retryInterval());
            AUTH_AWAIT(AuthTest::settle(
                SecureStore::instance().write(QStringLiteral("custom_key"), QStringLiteral("v"))));
            QVERIFY(!m_store->hasPendingChanges());
        } else {
            m_machine->refuseRemovals = removalsRefusedAtNextStart;
            startRun();
        }

        // A sign-out leaves the user id in place.
        QStringList gone{QStringLiteral("access_token"), QStringLiteral("refresh_token")};
        QStringList oldValues{kPendingOldAccess, kPendingOldRefresh};
        if (signInAsOther) {
            gone.append(QStringLiteral("user_id"));
            oldValues.append(QStringLiteral("u-old"));
        }
        for (const auto& key : gone) {
            const auto read = AuthTest::settle(SecureStore::instance().read(key));
            AUTH_AWAIT(read);
            const bool newSessionKept = signInAsOther && answersLaterInTheRun;
            if (!newSessionKept) {
                QVERIFY2(!read->value->has_value(),
                         qPrintable(key + QLatin1Char('=') + read->value->value_or(QString())));
            }
        }
        const QStringList stored = m_machine->entries.values();
        for (const auto& old : oldValues) {
            QCOMPARE(stored.contains(old), removalsRefusedAtNextStart);
        }
        if (signInAsOther && answersLaterInTheRun) {
            QCOMPARE(m_machine->entries.value(QStringLiteral("access_token")), AuthTest::kAccess);
            QCOMPARE(m_machine->entries.value(QStringLiteral("user_id")), QStringLiteral("u-2"));
        }
        QCOMPARE(
            PreferencesStore::instance().contains(KeychainSecureStore::pendingRemovalPreference()),
            removalsRefusedAtNextStart);
    }

    // A locked keyring asks the user to unlock it at every call: while changes are pending, the
    // store asks it at most once per retry interval, however often the session is read.
    void lockedKeyringIsAskedAtMostOncePerInterval()
    {
        m_machine->refuseWrites = true;
        m_env->service.on("POST", "/auth/login",
                          FakeService::Reply::json(pendingSignInReply("u-1")));
        AUTH_AWAIT(AuthTest::settle(
            m_auth->signInWithEmail(QStringLiteral("ana@example.com"), AuthTest::kPassword)));
        QVERIFY(m_store->hasPendingChanges());
        const int afterSignIn = m_machine->calls;

        for (int i = 0; i < 20; ++i) {
            m_clock->advance(std::chrono::seconds(2));
            AUTH_AWAIT(AuthTest::settle(m_auth->getAccessToken()));
            AUTH_AWAIT(AuthTest::settle(
                SecureStore::instance().write(QStringLiteral("custom_key"), QStringLiteral("v"))));
        }
        // 40 s of reads and writes: no call reached the keyring.
        QCOMPARE(m_machine->calls, afterSignIn);
        // The session still reads from memory.
        const auto access = AuthTest::settle(m_auth->getAccessToken());
        AUTH_AWAIT(access);
        QCOMPARE(*access->value, std::optional(AuthTest::kAccess));

        m_clock->advance(std::chrono::seconds(20));
        AUTH_AWAIT(AuthTest::settle(m_auth->getAccessToken()));
        // One hand-over, which stops at the first refusal; then nothing again for a while.
        const int afterRetry = m_machine->calls;
        QVERIFY(afterRetry > afterSignIn);
        AUTH_AWAIT(AuthTest::settle(m_auth->getAccessToken()));
        m_clock->advance(std::chrono::seconds(30));
        AUTH_AWAIT(AuthTest::settle(
            SecureStore::instance().write(QStringLiteral("custom_key"), QStringLiteral("v"))));
        QCOMPARE(m_machine->calls, afterRetry);
        QVERIFY(m_store->hasPendingChanges());
        QCOMPARE(m_toasts, QStringList{KeychainSecureStore::unsavedNoticeTitle()});

        // Once unlocked, the next try after the interval hands everything over.
        m_machine->refuseWrites = false;
        m_clock->advance(std::chrono::seconds(30));
        AUTH_AWAIT(AuthTest::settle(m_auth->getAccessToken()));
        QVERIFY(!m_store->hasPendingChanges());
        QCOMPARE(m_machine->entries.value(QStringLiteral("access_token")), AuthTest::kAccess);
        QCOMPARE(m_machine->entries.value(QStringLiteral("custom_key")), QStringLiteral("v"));
    }

private:
    // A fresh start of the app over the same machine: a new store and service, preferences
    // read back from their file.
    void startRun()
    {
        m_auth.reset();
        PreferencesStore::instance().reloadFrom(PreferencesStore::instance().filePath());
        auto store = std::make_unique<KeychainSecureStore>(
            kPendingServiceName, std::make_unique<CredentialServiceDouble>(m_machine));
        m_store = store.get();
        SecureStore::setInstance(std::move(store));
        m_auth = std::make_unique<AuthService>();
    }

    std::unique_ptr<TestClock> m_clock;
    std::unique_ptr<AuthTest::AuthEnv> m_env;
    std::shared_ptr<CredentialServiceDouble::Machine> m_machine;
    KeychainSecureStore* m_store = nullptr;
    std::unique_ptr<AuthService> m_auth;
    QStringList m_toasts;
};

KELD_TEST(TestKeychainPendingChanges);
#include "tst_keychain_pending_changes.moc"
