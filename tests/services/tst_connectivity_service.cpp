#include "client_waits.h"
#include "settle_task.h"
#include "support/fake_service.h"
#include "support/test_registry.h"

#include "config/env_config.h"
#include "services/net/dio_client.h"
#include "services/platform/connectivity_service.h"
#include "services/rest/diagnostics/diagnostics_reporter.h"
#include "services/stores/memory_secure_store.h"
#include "services/stores/preferences_store.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>

using nlohmann::ordered_json;
using Kinds = QList<ConnectionKind>;

Q_DECLARE_METATYPE(QList<ConnectionKind>)

namespace {

constexpr int kConnectivityWaitMs = 3000;
const QString kFailurePath = QStringLiteral("/diagnostics/client-failure");

// Answers scripted kinds and emits changes on demand.
class ScriptedSource final : public ConnectivitySource {
public:
    explicit ScriptedSource(Kinds initial, bool fails = false)
        : m_initial(std::move(initial))
        , m_fails(fails)
    {
    }

    QCoro::Task<QList<ConnectionKind>> checkConnectivity() override
    {
        if (m_fails) {
            throw std::runtime_error("connectivity unreadable");
        }
        co_return Kinds(m_initial);
    }

    void change(const Kinds& kinds) { Q_EMIT connectivityChanged(kinds); }

private:
    Kinds m_initial;
    bool m_fails;
};

// Counts the lines that end a flush while alive.
class FlushLines final {
public:
    FlushLines()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&handle);
    }
    ~FlushLines()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    int count = 0;

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        if (s_current && text.startsWith(QStringLiteral("[Diagnostics] flushed "))) {
            ++s_current->count;
        }
    }
    static inline FlushLines* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

class TestConnectivityService final : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeService> m_service;

    // A queued report that the service never confirms, so that every flush sends it again.
    void queueOneReport()
    {
        const ordered_json queue = ordered_json::array({{{"surface", "dashboard"},
                                                         {"errorClass", "widget_fetch_failed"},
                                                         {"capturedForUserId", nullptr},
                                                         {"errorDetail", "cards failed"}}});
        PreferencesStore::instance().setString(DiagnosticsReporter::queueKey(),
                                               QString::fromStdString(queue.dump()));
        m_service->on("POST", kFailurePath,
                      FakeService::Reply::json({{"data", {{"notified", false}}}}));
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        SecureStore::setInstance(std::make_unique<MemorySecureStore>());
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->listen());
        const QString base = m_service->baseUrl();
        EnvConfig::setHostOverridesForTesting({base, base, base, base});
        DioClient::resetForTesting();
        DiagnosticsReporter::resetForTesting();
    }

    void cleanup()
    {
        DiagnosticsReporter::resetForTesting();
        DioClient::resetForTesting();
        EnvConfig::setHostOverridesForTesting({});
        m_service.reset();
        m_dir.reset();
    }

    void disconnectedMeaning_data()
    {
        QTest::addColumn<Kinds>("kinds");
        QTest::addColumn<bool>("disconnected");

        QTest::newRow("empty list") << Kinds{} << true;
        QTest::newRow("none only") << Kinds{ConnectionKind::none} << true;
        QTest::newRow("none twice") << Kinds{ConnectionKind::none, ConnectionKind::none} << true;
        QTest::newRow("none and wifi")
            << Kinds{ConnectionKind::none, ConnectionKind::wifi} << false;
        QTest::newRow("ethernet") << Kinds{ConnectionKind::ethernet} << false;
        QTest::newRow("unknown medium") << Kinds{ConnectionKind::other} << false;
    }

    void disconnectedMeaning()
    {
        QFETCH(Kinds, kinds);
        QFETCH(bool, disconnected);
        QCOMPARE(meansDisconnected(kinds), disconnected);

        ConnectivityService service(std::make_unique<ScriptedSource>(kinds));
        QVERIFY(settle(service.init())->done);
        QCOMPARE(service.isOnline(), !disconnected);
    }

    void flushesOnlyWhenComingBack_data()
    {
        QTest::addColumn<Kinds>("initial");
        QTest::addColumn<QList<Kinds>>("changes");
        QTest::addColumn<int>("flushes");

        const Kinds none{ConnectionKind::none};
        const Kinds wifi{ConnectionKind::wifi};
        const Kinds ethernet{ConnectionKind::ethernet};
        QTest::newRow("start offline, then connect") << none << QList<Kinds>{wifi} << 1;
        QTest::newRow("connected kind changes: wifi to ethernet")
            << none << QList<Kinds>{wifi, ethernet} << 1;
        QTest::newRow("start online, change kinds") << wifi << QList<Kinds>{ethernet, wifi} << 0;
        QTest::newRow("offline twice while offline, then connect")
            << none << QList<Kinds>{none, Kinds{}, ethernet} << 1;
        QTest::newRow("two offline periods")
            << wifi << QList<Kinds>{none, wifi, none, ethernet} << 2;
        QTest::newRow("none and wifi counts as connected")
            << none << QList<Kinds>{Kinds{ConnectionKind::none, ConnectionKind::wifi}} << 1;
    }

    void flushesOnlyWhenComingBack()
    {
        QFETCH(Kinds, initial);
        QFETCH(QList<Kinds>, changes);
        QFETCH(int, flushes);
        queueOneReport();
        auto source = std::make_unique<ScriptedSource>(initial);
        auto* scripted = source.get();
        ConnectivityService service(std::move(source));
        QSignalSpy returned(&service, &ConnectivityService::returnedOnline);
        FlushLines finished;
        QVERIFY(settle(service.init())->done);

        for (const auto& kinds : changes) {
            scripted->change(kinds);
            // Each flush ends before the next change, so none is skipped as already running.
            QTRY_COMPARE_WITH_TIMEOUT(finished.count, int(returned.size()), kConnectivityWaitMs);
        }
        // A flush a change started would be out before the round trip's answer.
        QVERIFY(ClientWaits::roundTrip(*m_service));
        QCOMPARE(int(returned.size()), flushes);
        QCOMPARE(finished.count, flushes);
        QCOMPARE(m_service->count("POST", kFailurePath), flushes);
    }

    void secondInitDoesNotSubscribeAgain()
    {
        queueOneReport();
        auto source = std::make_unique<ScriptedSource>(Kinds{ConnectionKind::none});
        auto* scripted = source.get();
        ConnectivityService service(std::move(source));
        QVERIFY(settle(service.init())->done);
        QVERIFY(settle(service.init())->done);
        FlushLines finished;

        scripted->change({ConnectionKind::wifi});
        QTRY_COMPARE_WITH_TIMEOUT(finished.count, 1, kConnectivityWaitMs);
        QVERIFY(ClientWaits::roundTrip(*m_service));
        QCOMPARE(finished.count, 1);
        QCOMPARE(m_service->count("POST", kFailurePath), 1);
    }

    void failingReadFailsInit()
    {
        ConnectivityService service(std::make_unique<ScriptedSource>(Kinds{}, true));
        const auto done = settle(service.init());
        QVERIFY(done->done);
        QVERIFY(done->error);
        QVERIFY(service.isOnline());
    }
};

KELD_TEST(TestConnectivityService);
#include "tst_connectivity_service.moc"
