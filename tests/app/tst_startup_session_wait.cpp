#include "support/test_registry.h"

#include "app/app_router.h"
#include "app/app_startup.h"
#include "app/my_app.h"
#include "app/window_manager.h"
#include "services/stores/hive_bootstrap.h"
#include "services/stores/memory_secure_store.h"
#include "services/stores/preferences_store.h"
#include "services/stores/secure_store.h"
#include "state/auth_state.h"
#include "utils/async_errors.h"

#include <qcorosignal.h>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Opens once: every operation waits for it, as on a locked keyring waiting for its password.
class SessionWaitGate final : public QObject {
    Q_OBJECT
public:
    void open()
    {
        m_open = true;
        Q_EMIT opened();
    }
    [[nodiscard]] bool isOpen() const { return m_open; }

Q_SIGNALS:
    void opened();

private:
    bool m_open = false;
};

// A memory store whose every operation waits for the gate.
class GatedSecureStore final : public SecureStore {
public:
    explicit GatedSecureStore(std::shared_ptr<SessionWaitGate> gate)
        : m_gate(std::move(gate))
    {
    }

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        co_await pass();
        co_return co_await m_store.read(key);
    }
    QCoro::Task<void> write(QString key, QString value) override
    {
        co_await pass();
        co_await m_store.write(key, value);
    }
    QCoro::Task<void> remove(QString key) override
    {
        co_await pass();
        co_await m_store.remove(key);
    }
    QCoro::Task<void> removeAll() override
    {
        co_await pass();
        co_await m_store.removeAll();
    }

private:
    QCoro::Task<void> pass()
    {
        const auto gate = m_gate;
        if (!gate->isOpen()) {
            co_await qCoro(gate.get(), &SessionWaitGate::opened);
        }
    }

    std::shared_ptr<SessionWaitGate> m_gate;
    MemorySecureStore m_store;
};

} // namespace

class TestStartupSessionWait final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_docs = std::make_unique<QTemporaryDir>();
        HiveBootstrap::setDocumentsFolderForTesting(m_docs->path());
        PreferencesStore::instance().reloadFrom(m_docs->filePath(QStringLiteral("prefs.json")));
        m_gate = std::make_shared<SessionWaitGate>();
        SecureStore::setInstance(std::make_unique<GatedSecureStore>(m_gate));
        MyApp::resetDeferredStartForTesting();
        authState().setAuthenticated(false);
    }

    void cleanup()
    {
        if (!m_gate->isOpen()) {
            m_gate->open();
        }
        // What the opened gate lets through runs before the store goes.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SecureStore::setInstance(std::make_unique<MemorySecureStore>());
        HiveBootstrap::setDocumentsFolderForTesting({});
        m_docs.reset();
    }

    void aSilentKeyringShowsTheLoadingStateThenTheInterface()
    {
        AppStartup::Options options;
        options.sessionWait = 100ms;
        AppStartup startup(options);
        QSignalSpy started(&startup, &AppStartup::interfaceStarted);
        AsyncErrors::detach(startup.run());

        QTRY_VERIFY_WITH_TIMEOUT(startup.showsSessionWait(), 5000);
        QVERIFY(startup.windowManager()->isVisible());
        QCOMPARE(started.count(), 0);
        QVERIFY(!startup.app());

        m_gate->open();
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
        QVERIFY(!startup.showsSessionWait());
        QVERIFY(startup.app());
        QCOMPARE(startup.app()->router().location(), QStringLiteral("/login"));
    }

    void aKeyringThatAnswersInTimeShowsNoLoadingState()
    {
        m_gate->open();
        AppStartup startup;
        QSignalSpy started(&startup, &AppStartup::interfaceStarted);
        AsyncErrors::detach(startup.run());
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
        QVERIFY(!startup.showsSessionWait());
        QVERIFY(startup.app());
    }

private:
    std::unique_ptr<QTemporaryDir> m_docs;
    std::shared_ptr<SessionWaitGate> m_gate;
};

KELD_TEST(TestStartupSessionWait);
#include "tst_startup_session_wait.moc"
