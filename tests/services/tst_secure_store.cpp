#include "support/test_registry.h"

#include "services/stores/keychain_secure_store.h"
#include "services/stores/memory_secure_store.h"
#include "services/stores/preferences_store.h"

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

        // One line for the whole run, and no value in it.
        QCOMPARE(secureStoreG_storeLines.size(), 1);
        QVERIFY(secureStoreG_storeLines.first().startsWith(QStringLiteral("[SecureStore] ")));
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

private:
    QTemporaryDir m_dir;
    QString m_preferencesFile;
    QByteArray m_busAddress;
};

KELD_TEST(TestSecureStore);
#include "tst_secure_store.moc"
