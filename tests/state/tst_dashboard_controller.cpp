#include "support/await_task.h"
#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "models/home_widget_preview_item.h"
#include "services/app_wide/widget_failure_bus.h"
#include "services/engines/widget_orchestrator_unavailable.h"
#include "services/net/dio_client.h"
#include "services/platform/app_version.h"
#include "services/rest/diagnostics/diagnostics_reporter.h"
#include "services/stores/memory_secure_store.h"
#include "services/stores/preferences_store.h"
#include "services/stores/widget_cache_service.h"
#include "state/dashboard/dashboard_controller.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/dashboard_view_mode.h"
#include "state/generic_list_widget_provider.h"
#include "state/widget_providers/module_widget_provider.h"
#include "utils/http_access.h"

#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;
using Phase = DashboardController::Phase;
using Surface = DashboardController::Surface;

Q_DECLARE_METATYPE(Phase)
Q_DECLARE_METATYPE(Surface)

namespace {

const QString kStream = QStringLiteral("/dashboard/stream");

QByteArray controllerEvent(const char* name, const Json& data)
{
    return QByteArray("event: ") + name + "\ndata: " + QByteArray::fromStdString(data.dump()) +
           "\n\n";
}

// A module whose card has `rows` preview rows (so that it renders), titled by its module id.
QByteArray controllerUpdate(const char* module, int rows = 1, const char* hash = "h1")
{
    Json items = Json::array();
    for (int i = 1; i <= rows; ++i) {
        items.push_back({{"id", std::string(module) + "-" + std::to_string(i)},
                         {"title", "Row " + std::to_string(i)}});
    }
    return controllerEvent("module-update", {{"module", module},
                                             {"data", {{"previewItems", items}}},
                                             {"hash", hash},
                                             {"computedAt", "2024-01-01T00:00:00Z"}});
}

const QByteArray kComplete = "event: complete\ndata: {}\n\n";

Reply controllerStream(const QByteArray& events)
{
    return Reply::bytes(events, 200, "text/event-stream");
}

QStringList controllerIds(const QList<HomeWidget>& cards)
{
    QStringList ids;
    for (const HomeWidget& card : cards) {
        ids.append(card.id());
    }
    return ids;
}

} // namespace

// The home dashboard's controller without a window: its phases over the engine's stream, what it
// tells its view of one module's update, the two homes' first-load failures, and a controller
// destroyed while its requests run.
class TestDashboardController final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LoopbackServiceHost> m_service;
    std::unique_ptr<WidgetOrchestrator> m_engine;

    FakeService& fake() { return m_service->fake; }

    // Over the test's engine; `engineReady` false: the engine never arrives.
    std::unique_ptr<DashboardController> makeController(Surface surface, bool engineReady = true)
    {
        DashboardController::Services services;
        WidgetOrchestrator* engine = engineReady ? m_engine.get() : nullptr;
        services.waitForEngine = [engine]() -> QCoro::Task<WidgetOrchestrator*> {
            if (!engine) {
                throw WidgetOrchestratorUnavailable(QStringLiteral("not registered in time"));
            }
            co_return engine;
        };
        services.engine = [engine] { return engine; };
        return std::make_unique<DashboardController>(surface, std::move(services));
    }

    // The phases the controller went through, each once in a row.
    static void recordPhases(DashboardController& controller, QList<Phase>& phases)
    {
        phases.append(controller.phase());
        const auto record = [&controller, &phases] {
            if (phases.last() != controller.phase()) {
                phases.append(controller.phase());
            }
        };
        connect(&controller, &DashboardController::changed, &controller, record);
        connect(&controller, &DashboardController::cardsChanged, &controller, record);
    }

    int reports() { return fake().count("POST", QStringLiteral("/diagnostics/client-failure")); }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        SecureStore::setInstance(std::make_unique<MemorySecureStore>());
        m_service = std::make_unique<LoopbackServiceHost>();
        QVERIFY(m_service->isListening());
        DiagnosticsReporter::resetForTesting();
        AppVersion::resetForTesting([] {
            return AppVersion::PackageInfo{QStringLiteral("1.2.3"), QStringLiteral("45")};
        });
        TestAwait::awaitTask(AppVersion::initialize());
        WidgetFailureBus::instance().resetForTesting();
        fake().on("POST", QStringLiteral("/diagnostics/client-failure"),
                  Reply::json({{"data", {{"notified", true}}}}));
        m_engine = std::make_unique<WidgetOrchestrator>(
            std::make_unique<WidgetCacheService>(WidgetCacheService::Storage::memoryOnly));
        int priority = 10;
        for (const char* module : {"alpha", "beta", "gamma"}) {
            m_engine->registerProvider(std::make_shared<GenericListWidgetProvider>(
                QString::fromLatin1(module), QString::fromLatin1(module), priority--,
                WidgetGlyphs::star, QStringLiteral("rows")));
        }
    }

    void cleanup()
    {
        m_engine.reset();
        m_service.reset();
        DiagnosticsReporter::resetForTesting();
        AppVersion::resetForTesting();
        WidgetFailureBus::instance().resetForTesting();
    }

    // Loading from the cache, then streaming, then how the stream ended; the cards that arrived
    // before a dropped stream stay, and its failure is reported once.
    void phasesFollowTheStream_data()
    {
        QTest::addColumn<Reply>("stream");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<Phase>("ending");
        QTest::addColumn<int>("reported");
        QTest::newRow("completed")
            << controllerStream(controllerUpdate("beta") + controllerUpdate("alpha") + kComplete)
            << QStringList{"alpha", "beta"} << Phase::ready << 0;
        QTest::newRow("refused") << Reply::empty(500) << QStringList{} << Phase::failed << 1;
        QTest::newRow("dropped after the first module")
            << Reply::stream({{controllerUpdate("gamma")}, {controllerUpdate("beta", 1), 100ms}},
                             200, "text/event-stream")
                   .withCut(FakeService::Cut::midBody)
            << QStringList{"beta", "gamma"} << Phase::failed << 1;
    }
    void phasesFollowTheStream()
    {
        QFETCH(Reply, stream);
        QFETCH(QStringList, ids);
        QFETCH(Phase, ending);
        QFETCH(int, reported);
        fake().on("GET", kStream, stream);
        auto controller = makeController(Surface::dashboard);
        QList<Phase> phases;
        recordPhases(*controller, phases);
        controller->start();
        QTRY_COMPARE_WITH_TIMEOUT(fake().count("GET", kStream), 1, 4000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine->isStreaming(), 4000);
        QTRY_COMPARE_WITH_TIMEOUT(controller->phase(), ending, 4000);
        QCOMPARE(controllerIds(controller->cards()), ids);
        QCOMPARE(phases.mid(0, 2), (QList<Phase>{Phase::loadingFromCache, Phase::streaming}));
        QCOMPARE(phases.last(), ending);
        if (ending == Phase::failed) {
            QTRY_COMPARE_WITH_TIMEOUT(controller->failure(),
                                      std::optional(DashboardFailureCopy::delivered()), 4000);
            QVERIFY(!controller->isReporting());
        }
        QCOMPARE(reports(), reported);
    }

    // A module's refresh tells the view that this one card changed, nothing else.
    void oneModuleUpdatesOneCard()
    {
        fake().on(
            "GET", kStream,
            controllerStream(controllerUpdate("alpha") + controllerUpdate("beta") + kComplete));
        fake().on("GET", QStringLiteral("/dashboard/refresh/beta"),
                  controllerStream(controllerUpdate("beta", 3, "h2") + kComplete));
        auto controller = makeController(Surface::dashboard);
        controller->start();
        QTRY_COMPARE_WITH_TIMEOUT(controller->phase(), Phase::ready, 4000);
        QList<DashboardCardChanges> seen;
        connect(controller.get(), &DashboardController::cardsChanged, this,
                [&seen](const DashboardCardChanges& changes) { seen.append(changes); });
        TestAwait::awaitTask(m_engine->refreshModule(QStringLiteral("beta")));
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 1, 4000);
        const DashboardCardChanges& changes = seen.first();
        QCOMPARE(changes.cause, DashboardCardChanges::Cause::update);
        QVERIFY(!changes.structural());
        QCOMPARE(changes.updated, QSet<QString>{QStringLiteral("beta")});
        QCOMPARE(controllerIds(controller->cards()), (QStringList{"alpha", "beta"}));
        QCOMPARE(controller->card(QStringLiteral("beta"))->subtitle(),
                 std::optional(QStringLiteral("3 rows")));
    }

    // The engine does not arrive: the dashboard says so and reports nothing; the narrow home
    // reports the failed load and shows the report's outcome.
    void aFirstLoadWithoutEngine_data()
    {
        QTest::addColumn<Surface>("surface");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("reported");
        QTest::newRow("dashboard")
            << Surface::dashboard
            << QStringLiteral("I couldn't get your dashboard ready. Refresh to try again.") << 0;
        QTest::newRow("narrow home")
            << Surface::narrowHome << DashboardFailureCopy::delivered() << 1;
    }
    void aFirstLoadWithoutEngine()
    {
        QFETCH(Surface, surface);
        QFETCH(QString, failure);
        QFETCH(int, reported);
        auto controller = makeController(surface, false);
        controller->start();
        QTRY_COMPARE_WITH_TIMEOUT(controller->failure(), std::optional(failure), 4000);
        QVERIFY(controller->isLoaded());
        QVERIFY(!controller->isStreaming());
        QTRY_VERIFY_WITH_TIMEOUT(!controller->isReporting(), 4000);
        QCOMPARE(reports(), reported);
    }

    // Closing the page while a card's resync and a digest's audio address are asked for aborts
    // both requests; nothing of the controller runs afterwards (the module is never refreshed).
    void closingMidRequestCancelsAndChangesNothing()
    {
        fake().on("GET", kStream, controllerStream(controllerUpdate("alpha") + kComplete));
        fake().on("POST", QStringLiteral("/dashboard/widgets/shape-a/resync"), Reply::hanging());
        fake().on("POST", QStringLiteral("/digest/d-1/audio"), Reply::hanging());
        auto controller = makeController(Surface::dashboard);
        controller->start();
        QTRY_COMPARE_WITH_TIMEOUT(controller->phase(), Phase::ready, 4000);
        QStringList cancelled;
        connect(&DioClient::instance().network(), &HttpAccess::finished, this,
                [&cancelled](HttpReply* reply) {
                    if (reply->error() == QNetworkReply::OperationCanceledError) {
                        cancelled.append(reply->url().path());
                    }
                });
        controller->resync(QStringLiteral("shape-a"), QStringLiteral("alpha"));
        HomeWidgetPreviewItem::Fields row;
        row.id = QStringLiteral("d-1");
        row.meta = std::make_shared<const Json>(Json{{"audioPlayable", true}});
        controller->toggleAudio(HomeWidgetPreviewItem(std::move(row)));
        QVERIFY(controller->refreshingIds().contains(QStringLiteral("alpha")));
        QVERIFY(controller->isAudioLoading());
        QTRY_COMPARE_WITH_TIMEOUT(
            fake().count("POST", QStringLiteral("/dashboard/widgets/shape-a/resync")), 1, 4000);
        QTRY_COMPARE_WITH_TIMEOUT(fake().count("POST", QStringLiteral("/digest/d-1/audio")), 1,
                                  4000);
        controller.reset();
        QTRY_COMPARE_WITH_TIMEOUT(cancelled.size(), 2, 4000);
        QVERIFY(cancelled.contains(QStringLiteral("/dashboard/widgets/shape-a/resync")));
        QVERIFY(cancelled.contains(QStringLiteral("/digest/d-1/audio")));
        QCoreApplication::processEvents();
        QCOMPARE(fake().count("GET", QStringLiteral("/dashboard/refresh/alpha")), 0);
        // The engine's own stream and work go on: it is not the page's.
        QVERIFY(m_engine->getModuleData(QStringLiteral("alpha")));
    }
};

KELD_TEST(TestDashboardController);
#include "tst_dashboard_controller.moc"
