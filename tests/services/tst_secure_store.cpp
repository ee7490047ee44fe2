#include "support/test_registry.h"

#include "services/stores/keychain_secure_store.h"
#include "services/stores/memory_secure_store.h"
#include "services/stores/preferences_store.h"
#include "support/await_task.h"
#include "support/private_session_bus.h"
#include "support/socket_folder.h"
#include "utils/clock.h"

#include <QDBusConnection>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace {

// The end of one store operation, captured so that a test can wait for it with a time-out.
struct SettledStoreCall {
    bool done = false;
    std::optional<QString> value;
    std::exception_ptr error;
};

QCoro::Task<void> settleStoreCallInto(QCoro::Task<std::optional<QString>> task,
                                      std::shared_ptr<SettledStoreCall> out)
{
    try {
        out->value = co_await std::move(task);
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}

QCoro::Task<void> settleStoreCallInto(QCoro::Task<void> task, std::shared_ptr<SettledStoreCall> out)
{
    try {
        co_await std::move(task);
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}

template <typename Task> std::shared_ptr<SettledStoreCall> settleStoreCall(Task task)
{
    auto out = std::make_shared<SettledStoreCall>();
    settleStoreCallInto(std::move(task), out);
    return out;
}

// Waits for the operation; fails the test when it hangs or throws.
#define AWAIT_OK(settled)                                                                          \
    do {                                                                                           \
        const auto s_ = (settled);                                                                 \
        QVERIFY2(QTest::qWaitFor([&] { return s_->done; }, 3000), "store operation hung");         \
        QVERIFY2(!s_->error, "store operation threw");                                             \
    } while (false)

QString errorMessage(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SecureStoreError& e) {
        return e.message();
    } catch (...) {
        return QStringLiteral("<not a SecureStoreError>");
    }
}

QStringList secureStoreG_storeLines;
QtMessageHandler g_secureStorePreviousHandler = nullptr;

void secureStoreCaptureStoreLines(QtMsgType type, const QMessageLogContext& context,
                                  const QString& text)
{
    if (context.category && qstrcmp(context.category, "keld.store") == 0) {
        secureStoreG_storeLines.append(text);
    }
    if (g_secureStorePreviousHandler) {
        g_secureStorePreviousHandler(type, context, text);
    }
}

} // namespace

class TestSecureStore final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // No credential service may answer here, whatever the machine offers: the keychain test
        // must neither hang nor touch a real keyring.
        m_busAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                QFile::encodeName(QStringLiteral("unix:path=") + m_dir.filePath("no-bus")));
        m_preferencesFile = PreferencesStore::instance().filePath();
        PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
    }

    void cleanupTestCase()
    {
        PreferencesStore::instance().reloadFrom(m_preferencesFile);
        if (m_busAddress.isEmpty()) {
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        } else {
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_busAddress);
        }
        SecureStore::setInstance(nullptr);
    }

    void memoryStoreKeepsWrittenValues()
    {
        MemorySecureStore store;
        AWAIT_OK(
            settleStoreCall(store.write(QStringLiteral("access_token"), QStringLiteral("a1"))));
        AWAIT_OK(settleStoreCall(store.write(QStringLiteral("user_id"), QStringLiteral("u1"))));
        AWAIT_OK(
            settleStoreCall(store.write(QStringLiteral("access_token"), QStringLiteral("a2"))));

        auto read = settleStoreCall(store.read(QStringLiteral("access_token")));
        AWAIT_OK(read);
        QCOMPARE(read->value, std::optional<QString>(QStringLiteral("a2")));

        AWAIT_OK(settleStoreCall(store.remove(QStringLiteral("access_token"))));
        read = settleStoreCall(store.read(QStringLiteral("access_token")));
        AWAIT_OK(read);
        QCOMPARE(read->value, std::nullopt);
        AWAIT_OK(settleStoreCall(store.remove(QStringLiteral("never_written"))));

        AWAIT_OK(settleStoreCall(store.removeAll()));
        QCOMPARE(store.keys(), QStringList{});
    }

    void memoryStoreSimulatesFailures_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("read") << QStringLiteral("read");
        QTest::newRow("write") << QStringLiteral("write");
        QTest::newRow("remove") << QStringLiteral("remove");
        QTest::newRow("removeAll") << QStringLiteral("removeAll");
    }

    void memoryStoreSimulatesFailures()
    {
        QFETCH(QString, operation);
        MemorySecureStore store;
        AWAIT_OK(settleStoreCall(store.write(QStringLiteral("k"), QStringLiteral("kept"))));
        store.setFailing(true);
        std::shared_ptr<SettledStoreCall> result;
        if (operation == QLatin1String("read")) {
            result = settleStoreCall(store.read(QStringLiteral("k")));
        } else if (operation == QLatin1String("write")) {
            result = settleStoreCall(store.write(QStringLiteral("k"), QStringLiteral("new")));
        } else if (operation == QLatin1String("remove")) {
            result = settleStoreCall(store.remove(QStringLiteral("k")));
        } else {
            result = settleStoreCall(store.removeAll());
        }
        QVERIFY(QTest::qWaitFor([&] { return result->done; }, 3000));
        QVERIFY(result->error);
        QVERIFY(errorMessage(result->error).contains(operation));

        // A failed operation changes nothing.
        store.setFailing(false);
        const auto read = settleStoreCall(store.read(QStringLiteral("k")));
        AWAIT_OK(read);
        QCOMPARE(read->value, std::optional<QString>(QStringLiteral("kept")));
    }

    void installedStoreIsTheProcessWideOne()
    {
        auto memory = std::make_unique<MemorySecureStore>();
        auto* raw = memory.get();
        SecureStore::setInstance(std::move(memory));
        QCOMPARE(&SecureStore::instance(), static_cast<SecureStore*>(raw));
        SecureStore::setInstance(nullptr);
    }

    void keychainWithoutCredentialServiceKeepsEntriesInMemory()
    {
        const auto secret = QStringLiteral("s3cr3t-") + QUuid::createUuid().toString(QUuid::Id128);
        // A service name of its own: even a reachable keyring would hold nothing of the app's.
        KeychainSecureStore store(QStringLiteral("keld-tests-") +
                                  QUuid::createUuid().toString(QUuid::Id128));
        secureStoreG_storeLines.clear();
        g_secureStorePreviousHandler = qInstallMessageHandler(secureStoreCaptureStoreLines);
        const auto restore =
            qScopeGuard([] { qInstallMessageHandler(g_secureStorePreviousHandler); });

        AWAIT_OK(settleStoreCall(store.write(QStringLiteral("refresh_token"), secret)));
        QVERIFY(store.isUsingMemoryFallback());
        AWAIT_OK(settleStoreCall(store.write(QStringLiteral("custom_key"), QStringLiteral("v2"))));

        auto read = settleStoreCall(store.read(QStringLiteral("refresh_token")));
        AWAIT_OK(read);
        QCOMPARE(read->value, std::optional<QString>(secret));

        AWAIT_OK(settleStoreCall(store.remove(QStringLiteral("custom_key"))));
        read = settleStoreCall(store.read(QStringLiteral("custom_key")));
        AWAIT_OK(read);
        QCOMPARE(read->value, std::nullopt);

        AWAIT_OK(settleStoreCall(store.removeAll()));
        read = settleStoreCall(store.read(QStringLiteral("refresh_token")));
        AWAIT_OK(read);
        QCOMPARE(read->value, std::nullopt);

        // One line for the whole run, and no value in it. Without a bus no job was started: the
        // line gives the store's own reason.
        QCOMPARE(secureStoreG_storeLines.size(), 1);
        QVERIFY(secureStoreG_storeLines.first().startsWith(QStringLiteral("[SecureStore] ")));
        QVERIFY2(secureStoreG_storeLines.first().contains(
                     QStringLiteral("no credential service on the session bus")),
                 qPrintable(secureStoreG_storeLines.first()));
        QVERIFY(!secureStoreG_storeLines.first().contains(secret));

        // Nothing reached a file: no plaintext fallback, and no names of entries that never
        // reached the keyring.
        QFile prefs(PreferencesStore::instance().filePath());
        if (prefs.open(QIODevice::ReadOnly)) {
            QVERIFY(!prefs.readAll().contains(secret.toUtf8()));
        }
        QVERIFY(
            !PreferencesStore::instance().contains(KeychainSecureStore::trackedKeysPreference()));
    }

    void keychainFallbackStartsWithARead()
    {
        KeychainSecureStore store(QStringLiteral("keld-tests-") +
                                  QUuid::createUuid().toString(QUuid::Id128));
        const auto read = settleStoreCall(store.read(QStringLiteral("access_token")));
        AWAIT_OK(read);
        QCOMPARE(read->value, std::nullopt);
        QVERIFY(store.isUsingMemoryFallback());
    }

    // The warm-up at start reads nothing and decides nothing: with no session bus it changes
    // neither what a read answers nor the fallback that follows, and a second call starts nothing.
    void preparingTheCredentialServiceChangesNoRead()
    {
        KeychainSecureStore::prepareCredentialService();
        KeychainSecureStore::prepareCredentialService();
        KeychainSecureStore store(QStringLiteral("keld-tests-") +
                                  QUuid::createUuid().toString(QUuid::Id128));
        auto read = settleStoreCall(store.read(QStringLiteral("refresh_token")));
        AWAIT_OK(read);
        QCOMPARE(read->value, std::nullopt);
        QVERIFY(store.isUsingMemoryFallback());

        AWAIT_OK(
            settleStoreCall(store.write(QStringLiteral("refresh_token"), QStringLiteral("r1"))));
        read = settleStoreCall(store.read(QStringLiteral("refresh_token")));
        AWAIT_OK(read);
        QCOMPARE(read->value, std::optional<QString>(QStringLiteral("r1")));
    }

    // A name through which the credential service's client reaches a service, owned on the bus
    // or startable there, leaves the calls to the client; without one, or without a bus, they
    // are answered at once. An answer holds for two seconds, then the bus is asked again.
    void theCredentialServiceIsLookedForOnTheBus()
    {
        if (!PrivateSessionBus::isAvailable()) {
            QSKIP("dbus-daemon is not installed");
        }
        QTemporaryDir sockets(testSocketFolderTemplate());
        QTemporaryDir startableSockets(testSocketFolderTemplate());
        QVERIFY(sockets.isValid() && startableSockets.isValid());
        QFile service(startableSockets.filePath(QStringLiteral("wallet.service")));
        QVERIFY(service.open(QIODevice::WriteOnly));
        service.write("[D-BUS Service]\nName=org.kde.kwalletd6\nExec=/bin/false\n");
        service.close();
        PrivateSessionBus bus;
        PrivateSessionBus startable;
        const QString address = bus.start(sockets.path());
        const QString startableAddress =
            startable.start(startableSockets.path(), startableSockets.path());
        QVERIFY(!address.isEmpty() && !startableAddress.isEmpty());

        qint64 nowMillis = 1'700'000'000'000;
        Clock::setOverride([&nowMillis] { return nowMillis * 1000; });
        const auto restoreClock = qScopeGuard([] { Clock::setOverride({}); });
        const QString probeName = QStringLiteral("keychain-probe");
        const QString ownerName = QStringLiteral("keychain-owner");
        QDBusConnection probe = QDBusConnection::connectToBus(address, probeName);
        QDBusConnection owner = QDBusConnection::connectToBus(address, ownerName);
        const auto disconnect = qScopeGuard([&] {
            QDBusConnection::disconnectFromBus(probeName);
            QDBusConnection::disconnectFromBus(ownerName);
            QDBusConnection::disconnectFromBus(QStringLiteral("keychain-probe-startable"));
        });
        QVERIFY(probe.isConnected() && owner.isConnected());
        const auto noService = [](const QDBusConnection& on) {
            return TestAwait::awaitTask(KeychainSecureStore::hasNoCredentialService(on));
        };

        QVERIFY(noService(probe));
        // Calls under way together wait for the bus's one answer.
        nowMillis += 2000;
        auto first = KeychainSecureStore::hasNoCredentialService(probe);
        auto second = KeychainSecureStore::hasNoCredentialService(probe);
        QVERIFY(TestAwait::awaitTask(std::move(first)));
        QVERIFY(TestAwait::awaitTask(std::move(second)));
        // Owned just now: the answer of a moment ago still holds.
        QVERIFY(owner.registerService(QStringLiteral("org.freedesktop.secrets")));
        QVERIFY(noService(probe));
        QVERIFY(owner.unregisterService(QStringLiteral("org.freedesktop.secrets")));

        struct Case {
            const char* name;
            bool noService;
        };
        for (const Case& c :
             {Case{"org.example.Unrelated", true}, Case{"org.freedesktop.secrets", false},
              Case{"org.gnome.keyring", false}, Case{"org.kde.kwalletd6", false},
              Case{"org.kde.kwalletd5", false}, Case{"org.kde.kwalletd", false}}) {
            const QString name = QLatin1String(c.name);
            QVERIFY(owner.registerService(name));
            nowMillis += 2000;
            QVERIFY2(noService(probe) == c.noService, c.name);
            QVERIFY(owner.unregisterService(name));
            nowMillis += 2000;
            QVERIFY2(noService(probe), c.name);
        }

        // Startable on demand, though nobody owns it.
        QDBusConnection onStartable = QDBusConnection::connectToBus(
            startableAddress, QStringLiteral("keychain-probe-startable"));
        QVERIFY(onStartable.isConnected());
        QVERIFY(!noService(onStartable));

        // No bus at all.
        QVERIFY(noService(QDBusConnection(QStringLiteral("keychain-never-connected"))));
    }

private:
    QTemporaryDir m_dir;
    QString m_preferencesFile;
    QByteArray m_busAddress;
};

KELD_TEST(TestSecureStore);
#include "tst_secure_store.moc"
