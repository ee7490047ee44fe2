#include "support/await_task.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "client_waits.h"
#include "tst_dio_client_support.h"

#include "models/widget_failure.h"
#include "services/app_wide/widget_failure_bus.h"
#include "services/net/http_request.h"
#include "services/rest/dashboard/dashboard_service.h"
#include "services/stores/widget_cache_service.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/dashboard/widget_provider.h"

#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace DioTestSupport;
using Reply = FakeService::Reply;
using Chunk = FakeService::Chunk;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(WidgetFailure)

namespace {

const QString kEngineStream = QStringLiteral("/dashboard/stream");
const QString kEngineFreshness = QStringLiteral("/dashboard/freshness");

QByteArray engineEvent(const char* name, const Json& data)
{
    return QByteArray("event: ") + name + "\ndata: " + QByteArray::fromStdString(data.dump()) +
           "\n\n";
}

QByteArray engineUpdate(const QString& module, const Json& data = Json{{"title", "T"}},
                        const char* hash = "h1")
{
    return engineEvent("module-update", {{"module", module.toStdString()},
                                         {"shapeId", "shape-" + module.toStdString()},
                                         {"data", data},
                                         {"hash", hash},
                                         {"computedAt", "2024-01-01T00:00:00Z"}});
}

const QByteArray kEngineComplete = "event: complete\ndata: {}\n\n";

Reply engineStream(const QList<Chunk>& chunks)
{
    return Reply::stream(chunks, 200, "text/event-stream");
}

Json engineBeacon(const Json& changedAt)
{
    return Json{{"data", {{"changedAt", changedAt}}}};
}

// One card per module of `modules` that has data: the card id is the module id.
class EngineCardProvider final : public WidgetProvider {
public:
    EngineCardProvider(WidgetOrchestrator* orchestrator, QString moduleId)
        : m_orchestrator(orchestrator)
        , m_moduleId(std::move(moduleId))
    {
    }
    [[nodiscard]] QString moduleId() const override { return m_moduleId; }
    [[nodiscard]] int priority() const override { return 1; }
    QCoro::Task<bool> hasWidgets(ModuleData data) override
    {
        // What the engine hands over is what it holds.
        co_return data != nullptr&& data == m_orchestrator->getModuleData(m_moduleId);
    }
    QCoro::Task<QList<HomeWidget>> getWidgets(ModuleData) override
    {
        HomeWidget::Fields fields;
        fields.id = m_moduleId;
        fields.title = m_moduleId;
        co_return QList<HomeWidget>{HomeWidget(std::move(fields))};
    }
    QCoro::Task<void> onWidgetTapped(QString) override { co_return; }
    QCoro::Task<void> onWidgetDismissed(QString) override { co_return; }

private:
    WidgetOrchestrator* m_orchestrator;
    QString m_moduleId;
};

QStringList engineCardIds(const QList<HomeWidget>& cards)
{
    QStringList ids;
    for (const auto& card : cards) {
        ids.append(card.id());
    }
    return ids;
}

} // namespace

// The dashboard engine against the fake service streaming in chosen chunks: the stream's
// request and reading, the listeners, scope changes, failures and the freshness checks.
class TestDashboardEngine final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m.setUp();
        QVERIFY(m.ok());
        m.storeTokens(QStringLiteral("tok-engine-access"), QStringLiteral("tok-engine-refresh"),
                      3600'000);
        WidgetFailureBus::instance().resetForTesting();
        m_orchestrator = std::make_unique<WidgetOrchestrator>(
            std::make_unique<WidgetCacheService>(WidgetCacheService::Storage::memoryOnly));
    }

    void cleanup()
    {
        m_orchestrator.reset();
        WidgetFailureBus::instance().resetForTesting();
        m.tearDown();
    }

    void scopeAndFullRefreshMakeOneEncodedRequest()
    {
        m.fake().on("GET", kEngineStream, engineStream({{kEngineComplete}}));
        m_orchestrator->setScope(QStringLiteral("a b"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_orchestrator->isStreaming(), 5000);
        const auto requests = m.fake().requestsTo("GET", kEngineStream);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().query.toString(QUrl::FullyEncoded),
                 QStringLiteral("full=true&subject_id=a%20b"));
        QCOMPARE(requests.first().header("Accept"), QByteArray("text/event-stream"));
    }

    void chunksSplitAnywhereGiveTheSameUpdates_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("one piece") << 0;
        QTest::newRow("every byte") << 1;
        QTest::newRow("every 3 bytes") << 3;
        QTest::newRow("every 7 bytes") << 7;
    }
    void chunksSplitAnywhereGiveTheSameUpdates()
    {
        QFETCH(int, step);
        // "é" and "€" are two and three bytes long: small steps split them.
        const QByteArray body = engineUpdate(QStringLiteral("a"), Json{{"title", "Café €5"}}) +
                                engineUpdate(QStringLiteral("b")) + kEngineComplete;
        QList<Chunk> chunks;
        for (qsizetype at = 0; at < body.size(); at += step ? step : body.size()) {
            chunks.append({body.mid(at, step ? step : body.size())});
        }
        m.fake().on("GET", kEngineStream, engineStream(chunks));
        std::ignore = TestAwait::awaitTask(m_orchestrator->getAllWidgets());
        QTRY_VERIFY_WITH_TIMEOUT(!m_orchestrator->isStreaming(), 10000);
        QCOMPARE(m_orchestrator->lastFetchError(), std::nullopt);
        const auto a = m_orchestrator->getModuleData(QStringLiteral("a"));
        QVERIFY(a);
        QCOMPARE(QString::fromStdString(a->at("title").get<std::string>()),
                 QStringLiteral("Café €5"));
        QCOMPARE(m_orchestrator->getShapeIdForModule(QStringLiteral("b")),
                 std::optional(QStringLiteral("shape-b")));
    }

    // The service keeps the connection open after "complete" and sends more: none of it is
    // read, and the fetch ends, so the client closed the connection.
    void nothingAfterCompleteIsRead()
    {
        m.fake().on("GET", kEngineStream,
                    engineStream({{engineUpdate(QStringLiteral("a")) + kEngineComplete},
                                  {engineUpdate(QStringLiteral("late")), 300ms}})
                        .withCutAfter(1 << 20, FakeService::Cut::hang));
        ClientWaits::FinishedReplies finished;
        std::ignore = TestAwait::awaitTask(m_orchestrator->getAllWidgets());
        QTRY_VERIFY_WITH_TIMEOUT(!m_orchestrator->isStreaming(), 5000);
        // The client ended its reply although the service kept the connection open: nothing
        // sent later can be read.
        QVERIFY(finished.waitFor(kEngineStream, 1));
        QVERIFY(m_orchestrator->getModuleData(QStringLiteral("a")));
        QVERIFY(!m_orchestrator->getModuleData(QStringLiteral("late")));
        QCOMPARE(m_orchestrator->lastFetchError(), std::nullopt);
    }

    void aBurstReachesTheListenersOnce()
    {
        QByteArray burst;
        for (int i = 0; i < 30; ++i) {
            burst += engineUpdate(QStringLiteral("m%1").arg(i));
        }
        m.fake().on("GET", kEngineStream,
                    engineStream({{": open\n\n"}, {burst, 300ms}, {kEngineComplete, 300ms}}));
        // What the listeners see at each call: how many modules were held.
        QList<int> seen;
        // Set by the first call after the stream ended, the last one it causes.
        bool heardTheEnd = false;
        QObject owner;
        m_orchestrator->addUpdateListener(&owner, [this, &seen, &heardTheEnd] {
            int held = 0;
            for (int i = 0; i < 30; ++i) {
                held += m_orchestrator->getModuleData(QStringLiteral("m%1").arg(i)) ? 1 : 0;
            }
            seen.append(held);
            heardTheEnd = !m_orchestrator->isStreaming();
        });
        std::ignore = TestAwait::awaitTask(m_orchestrator->getAllWidgets());
        QTRY_VERIFY_WITH_TIMEOUT(!m_orchestrator->isStreaming(), 5000);
        QVERIFY(EventWaits::waitFor([&heardTheEnd] { return heardTheEnd; }));
        QCOMPARE(seen, (QList<int>{0, 30, 30}));
    }

    void concurrentCollectionsOpenOneStream()
    {
        m.fake().on("GET", kEngineStream,
                    engineStream({{engineUpdate(QStringLiteral("a"))}, {kEngineComplete, 200ms}}));
        auto first = m_orchestrator->getAllWidgets();
        auto second = m_orchestrator->getAllWidgets();
        std::ignore = TestAwait::awaitTask(std::move(first));
        std::ignore = TestAwait::awaitTask(std::move(second));
        QTRY_VERIFY_WITH_TIMEOUT(!m_orchestrator->isStreaming(), 5000);
        QCOMPARE(m.fake().requestsTo("GET", kEngineStream).size(), 1);
    }

    void aRepeatedModuleErrorIsAnnouncedOnce()
    {
        const QByteArray error = engineEvent(
            "module-error", {{"module", "cash_position"}, {"error", "upstream timed out"}});
        m.fake().on("GET", kEngineStream,
                    engineStream({{error + error}, {error + kEngineComplete}}));
        QSignalSpy spy(&WidgetFailureBus::instance(), &WidgetFailureBus::failureAnnounced);
        std::ignore = TestAwait::awaitTask(m_orchestrator->getAllWidgets());
        QTRY_VERIFY_WITH_TIMEOUT(!m_orchestrator->isStreaming(), 5000);
        std::ignore = TestAwait::awaitTask(m_orchestrator->getAllWidgets());
        QTRY_VERIFY_WITH_TIMEOUT(!m_orchestrator->isStreaming(), 5000);
        QCOMPARE(spy.size(), 1);
        const auto failure = spy.first().first().value<WidgetFailure>();
        QCOMPARE(failure.displayName(), QStringLiteral("Cash Position"));
        QCOMPARE(failure.message, QStringLiteral("upstream timed out"));
    }

    // The old stream is still open (and would send more) when the scope changes.
    void aScopeChangeCancelsTheOpenStream()
    {
        m_orchestrator->registerProvider(
            std::make_shared<EngineCardProvider>(m_orchestrator.get(), QStringLiteral("old")));
        m_orchestrator->registerProvider(
            std::make_shared<EngineCardProvider>(m_orchestrator.get(), QStringLiteral("new")));
        m.fake().on("GET", kEngineStream,
                    engineStream({{engineUpdate(QStringLiteral("old"))},
                                  {engineUpdate(QStringLiteral("old2")), 400ms},
                                  {kEngineComplete, 10ms}}));
        m.fake().onWhen(
            "GET", kEngineStream,
            [](const FakeService::RecordedRequest& r) {
                return r.query.queryItemValue(QStringLiteral("subject_id")) == u"s2";
            },
            [](const FakeService::RecordedRequest&) {
                return engineStream({{engineUpdate(QStringLiteral("new")) + kEngineComplete}});
            });
        ClientWaits::FinishedReplies finished;
        QObject owner;
        QStringList shownAfterChange;
        bool changed = false;
        m_orchestrator->addUpdateListener(&owner, [&] {
            if (changed) {
                for (const QString& module : {QStringLiteral("old"), QStringLiteral("old2")}) {
                    if (m_orchestrator->getModuleData(module)) {
                        shownAfterChange.append(module);
                    }
                }
            }
        });
        std::ignore = TestAwait::awaitTask(m_orchestrator->getAllWidgets());
        QTRY_VERIFY_WITH_TIMEOUT(m_orchestrator->getModuleData(QStringLiteral("old")), 5000);
        changed = true;
        m_orchestrator->setScope(QStringLiteral("s2"));
        QVERIFY(!m_orchestrator->getModuleData(QStringLiteral("old")));
        QTRY_VERIFY_WITH_TIMEOUT(m_orchestrator->getModuleData(QStringLiteral("new")), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_orchestrator->isStreaming(), 5000);
        // Both streams have ended, the old one cut off by the change: nothing of it is read
        // any more.
        QVERIFY(finished.waitFor(kEngineStream, 2));
        QCOMPARE(shownAfterChange, QStringList());
        QVERIFY(!m_orchestrator->getModuleData(QStringLiteral("old2")));
        const auto cards =
            TestAwait::awaitTask(m_orchestrator->getAllWidgets({.skipBackgroundFetch = true}));
        QCOMPARE(engineCardIds(cards), QStringList{"new"});
        // Nothing of the old scope was written for the new one.
        QCOMPARE(TestAwait::awaitTask(m_orchestrator->cache().getModuleHash(QStringLiteral("old"))),
                 std::nullopt);
        const auto requests = m.fake().requestsTo("GET", kEngineStream);
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.last().query.toString(QUrl::FullyEncoded),
                 QStringLiteral("full=true&subject_id=s2"));
    }

    void aRestartShowsTheCachedCardsAtOnce()
    {
        // The store starts afresh in this test's documents folder.
        HiveBootstrap::resetForTesting();
        m.fake().on("GET", kEngineStream,
                    engineStream({{engineUpdate(QStringLiteral("a")) + kEngineComplete}}));
        {
            WidgetOrchestrator first;
            first.registerProvider(
                std::make_shared<EngineCardProvider>(&first, QStringLiteral("a")));
            std::ignore = TestAwait::awaitTask(first.getAllWidgets());
            QTRY_VERIFY_WITH_TIMEOUT(!first.isStreaming(), 5000);
        }
        m.fake().clearRequests();
        WidgetOrchestrator second;
        second.registerProvider(std::make_shared<EngineCardProvider>(&second, QStringLiteral("a")));
        const auto cards =
            TestAwait::awaitTask(second.getAllWidgets({.skipBackgroundFetch = true}));
        QCOMPARE(engineCardIds(cards), QStringList{"a"});
        QVERIFY(m.fake().requests().isEmpty());
    }

    // The modules of a burst are kept in memory and on disk, however they were split into
    // chunks; a module sent twice keeps its last data in both.
    void aBurstIsStoredWhole_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        const QByteArray a = engineUpdate(QStringLiteral("a"), Json{{"n", 1}});
        const QByteArray b = engineUpdate(QStringLiteral("b"), Json{{"n", 2}});
        const QByteArray c = engineUpdate(QStringLiteral("c"), Json{{"n", 3}});
        const QByteArray bAgain = engineUpdate(QStringLiteral("b"), Json{{"n", 4}}, "h2");
        QTest::newRow("one chunk") << QList<QByteArray>{a + b + c + bAgain + kEngineComplete};
        QTest::newRow("a chunk each") << QList<QByteArray>{a, b, c, bAgain, kEngineComplete};
        QTest::newRow("split inside events") << QList<QByteArray>{
            a + b.left(9), b.mid(9) + c + bAgain.left(30), bAgain.mid(30) + kEngineComplete};
    }
    void aBurstIsStoredWhole()
    {
        QFETCH(QList<QByteArray>, chunks);
        HiveBootstrap::resetForTesting();
        {
            // Nothing left from another row.
            WidgetCacheService earlier;
            TestAwait::awaitTask(earlier.clearAll());
        }
        QList<Chunk> stream;
        for (const QByteArray& chunk : chunks) {
            stream.append({chunk, 20ms});
        }
        m.fake().on("GET", kEngineStream, engineStream(stream));
        const QHash<QString, Json> expected{{QStringLiteral("a"), Json{{"n", 1}}},
                                            {QStringLiteral("b"), Json{{"n", 4}}},
                                            {QStringLiteral("c"), Json{{"n", 3}}}};
        {
            WidgetOrchestrator first;
            std::ignore = TestAwait::awaitTask(first.getAllWidgets());
            QTRY_VERIFY_WITH_TIMEOUT(!first.isStreaming(), 5000);
            QCOMPARE(first.lastFetchError(), std::nullopt);
            for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
                const auto held = first.getModuleData(it.key());
                QVERIFY2(held && *held == it.value(), qPrintable(it.key()));
            }
        }
        WidgetOrchestrator second;
        std::ignore = TestAwait::awaitTask(second.getAllWidgets({.skipBackgroundFetch = true}));
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const auto stored = second.getModuleData(it.key());
            QVERIFY2(stored && *stored == it.value(), qPrintable(it.key()));
        }
        QCOMPARE(TestAwait::awaitTask(second.cache().getModuleHash(QStringLiteral("b"))),
                 std::optional(QStringLiteral("h2")));
    }

    // A card subscriber is handed, with the notification, the cards of the module that changed
    // only; a scope change hands it every provider's (none, memory being empty).
    void subscribersGetTheChangedModulesCards()
    {
        for (const char* module : {"a", "b"}) {
            m_orchestrator->registerProvider(std::make_shared<EngineCardProvider>(
                m_orchestrator.get(), QString::fromLatin1(module)));
        }
        m.fake().on("GET", kEngineStream,
                    engineStream({{engineUpdate(QStringLiteral("a")) +
                                   engineUpdate(QStringLiteral("b")) + kEngineComplete}}));
        m.fake().on(
            "GET", QStringLiteral("/dashboard/refresh/b"),
            engineStream({{engineUpdate(QStringLiteral("b"), Json{{"title", "T2"}}, "h2")}}));
        QList<DashboardCardsUpdate> updates;
        connect(m_orchestrator.get(), &WidgetOrchestrator::cardsChanged, this,
                [&updates](const DashboardCardsUpdate& update) { updates.append(update); });
        std::ignore = TestAwait::awaitTask(m_orchestrator->getAllWidgets());
        // The stream's own handovers are over once one tells that it ended.
        QTRY_VERIFY_WITH_TIMEOUT(!updates.isEmpty() && !updates.last().streaming, 5000);
        updates.clear();
        TestAwait::awaitTask(m_orchestrator->refreshModule(QStringLiteral("b")));
        QTRY_COMPARE_WITH_TIMEOUT(updates.size(), 1, 5000);
        QVERIFY(!updates.first().whole);
        QCOMPARE(updates.first().modules.size(), 1);
        QCOMPARE(updates.first().modules.first().moduleId, QStringLiteral("b"));
        QCOMPARE(engineCardIds(updates.first().modules.first().cards), QStringList{"b"});
        m.fake().on("GET", kEngineStream, engineStream({{kEngineComplete}}));
        m_orchestrator->setScope(QStringLiteral("s1"));
        QTRY_VERIFY_WITH_TIMEOUT(updates.size() >= 2, 5000);
        QVERIFY(updates.at(1).whole);
        QCOMPARE(updates.at(1).modules.size(), 2);
        QVERIFY(updates.at(1).modules.at(0).cards.isEmpty() &&
                updates.at(1).modules.at(1).cards.isEmpty());
    }

    // The freshness check is the engine's: started under a caller's cancel token (a page's
    // request scope) that is then cancelled, it still reads the beacon, and a healthy beacon
    // after a failed fetch fetches again.
    void aCallersCancelNeverCutsTheFreshnessCheck()
    {
        m.fake().on("GET", kEngineStream, Reply::empty(500));
        std::ignore = TestAwait::awaitTask(m_orchestrator->getAllWidgets());
        QTRY_VERIFY_WITH_TIMEOUT(m_orchestrator->lastFetchError().has_value(), 5000);
        m.fake().on("GET", kEngineStream, engineStream({{kEngineComplete}}));
        m.fake().on("GET", kEngineFreshness,
                    Reply::json(engineBeacon({{"a", 1}})).withDelay(200ms));
        auto token = std::make_shared<HttpCancelToken>();
        QCoro::Task<void> check = [&] {
            const HttpCancelToken::Ambient ambient(token);
            return m_orchestrator->checkFreshness();
        }();
        QTRY_COMPARE_WITH_TIMEOUT(m.fake().requestsTo("GET", kEngineFreshness).size(), 1, 5000);
        token->cancel();
        TestAwait::awaitTask(std::move(check));
        QTRY_COMPARE_WITH_TIMEOUT(m.fake().requestsTo("GET", kEngineStream).size(), 2, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_orchestrator->lastFetchError(), 5000);
    }

    void aRefreshOfAnOldGenerationIsDropped()
    {
        m.fake().on("GET", QStringLiteral("/dashboard/refresh/a"),
                    engineStream({{engineUpdate(QStringLiteral("a")), 300ms}}));
        m.fake().on("GET", kEngineStream, engineStream({{kEngineComplete}}));
        auto refresh = m_orchestrator->refreshModule(QStringLiteral("a"));
        m_orchestrator->setScope(QStringLiteral("s9"));
        TestAwait::awaitTask(std::move(refresh));
        QVERIFY(!m_orchestrator->getModuleData(QStringLiteral("a")));
    }

    void freshnessBeaconsRefreshWhatChanged_data()
    {
        QTest::addColumn<QList<Json>>("beacons");
        QTest::addColumn<QStringList>("refreshed");
        QTest::addColumn<int>("streams");
        QTest::newRow("the first beacon only sets the baseline")
            << QList<Json>{Json{{"a", 1}}} << QStringList() << 0;
        QTest::newRow("two changed modules, two refreshes")
            << QList<Json>{Json{{"a", 1}}, Json{{"a", 2}, {"b", 1}}} << QStringList{"a", "b"} << 0;
        QTest::newRow("marks that stay or fall are not dirty")
            << QList<Json>{Json{{"a", 3}, {"b", "4"}}, Json{{"a", 3}, {"b", 2}}} << QStringList()
            << 0;
        Json seven = Json::object();
        Json six = Json::object();
        for (int i = 0; i < 7; ++i) {
            seven["m" + std::to_string(i)] = 1;
            if (i < 6) {
                six["m" + std::to_string(i)] = 1;
            }
        }
        QTest::newRow("six dirty modules, refreshed in pairs")
            << QList<Json>{Json::object(), six} << QStringList{"m0", "m1", "m2", "m3", "m4", "m5"}
            << 0;
        QTest::newRow("seven dirty modules, one stream")
            << QList<Json>{Json::object(), seven} << QStringList() << 1;
        QTest::newRow("the whole dashboard, one stream")
            << QList<Json>{Json{{"*", 4}}, Json{{"*", 5}}} << QStringList() << 1;
    }
    void freshnessBeaconsRefreshWhatChanged()
    {
        QFETCH(QList<Json>, beacons);
        QFETCH(QStringList, refreshed);
        QFETCH(int, streams);
        QList<Reply> replies;
        for (const Json& beacon : beacons) {
            replies.append(Reply::json(engineBeacon(beacon)));
        }
        m.fake().on("GET", kEngineFreshness, replies);
        m.fake().on("GET", kEngineStream, engineStream({{kEngineComplete}}));
        m.fake().on("GET", QStringLiteral("/dashboard/refresh/*"),
                    [](const FakeService::RecordedRequest& request) {
                        const QString module = request.path.section(QLatin1Char('/'), -1);
                        return engineStream({{engineUpdate(module)}});
                    });
        for (qsizetype i = 0; i < beacons.size(); ++i) {
            TestAwait::awaitTask(m_orchestrator->checkFreshness());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!m_orchestrator->isStreaming(), 5000);
        QStringList seen;
        for (const auto& request : m.fake().requests()) {
            if (request.path.startsWith(QLatin1String("/dashboard/refresh/"))) {
                seen.append(request.path.section(QLatin1Char('/'), -1));
            }
        }
        seen.sort();
        QCOMPARE(seen, refreshed);
        QCOMPARE(m.fake().requestsTo("GET", kEngineStream).size(), streams);
    }

    void ticksDuringACheckMakeOneRequest()
    {
        m.fake().on("GET", kEngineFreshness,
                    Reply::json(engineBeacon(Json{{"a", 1}})).withDelay(300ms));
        auto first = m_orchestrator->checkFreshness();
        auto second = m_orchestrator->checkFreshness();
        m_orchestrator->didChangeAppLifecycleState(Qt::ApplicationActive);
        TestAwait::awaitTask(std::move(first));
        TestAwait::awaitTask(std::move(second));
        QCOMPARE(m.fake().requestsTo("GET", kEngineFreshness).size(), 1);
    }

    void aHealthyBeaconAfterAFailureFetchesAgain()
    {
        m.fake().on(
            "GET", kEngineStream,
            QList<Reply>{Reply::empty(500),
                         engineStream({{engineUpdate(QStringLiteral("a")) + kEngineComplete}})});
        m.fake().on("GET", kEngineFreshness, Reply::json(engineBeacon(Json{{"a", 1}})));
        std::ignore = TestAwait::awaitTask(m_orchestrator->getAllWidgets());
        QTRY_VERIFY_WITH_TIMEOUT(m_orchestrator->lastFetchError().has_value(), 5000);
        QVERIFY(!m_orchestrator->isStreaming());
        TestAwait::awaitTask(m_orchestrator->checkFreshness());
        QTRY_VERIFY_WITH_TIMEOUT(m_orchestrator->getModuleData(QStringLiteral("a")), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_orchestrator->lastFetchError(), std::nullopt, 5000);
    }

    void dirtyModulesOfTwoBeacons_data()
    {
        QTest::addColumn<Json>("baseline");
        QTest::addColumn<Json>("beacon");
        QTest::addColumn<QStringList>("dirty");
        QTest::newRow("whole dashboard grew")
            << Json{{"*", 4}} << Json{{"*", 5}, {"a", 9}} << QStringList{"*"};
        QTest::newRow("unchanged") << Json{{"a", 3}} << Json{{"a", 3}} << QStringList();
        QTest::newRow("went down") << Json{{"a", 3}} << Json{{"a", 2}} << QStringList();
        QTest::newRow("new key") << Json::object() << Json{{"b", 1}} << QStringList{"b"};
    }
    void dirtyModulesOfTwoBeacons()
    {
        QFETCH(Json, baseline);
        QFETCH(Json, beacon);
        QFETCH(QStringList, dirty);
        const auto toBeacon = [](const Json& json) {
            FreshnessBeacon out;
            for (const auto& [key, value] : json.items()) {
                out.emplace_back(QString::fromStdString(key), value.get<qint64>());
            }
            return out;
        };
        QCOMPARE(computeDirtyModules(toBeacon(baseline), toBeacon(beacon)), dirty);
    }

    void beaconMarksAreReadTolerantly()
    {
        m.fake().on("GET", kEngineFreshness,
                    Reply::json(engineBeacon(Json{{"a", "17"}, {"b", 17.9}, {"c", "soon"}})));
        const auto beacon = TestAwait::awaitTask(DashboardService().getFreshness());
        QVERIFY(beacon);
        QCOMPARE(*beacon, (FreshnessBeacon{{QStringLiteral("a"), 17}, {QStringLiteral("b"), 17}}));
        m.fake().on("GET", kEngineFreshness, Reply::json(Json{{"data", Json::object()}}));
        QCOMPARE(TestAwait::awaitTask(DashboardService().getFreshness()), std::nullopt);
    }

private:
    Fixture m;
    std::unique_ptr<WidgetOrchestrator> m_orchestrator;
};

KELD_TEST(TestDashboardEngine);

#include "tst_dashboard_engine.moc"
