// The dashboard engine's two heavy moments, each beside a floor measured in the same run:
// - a cold start with 52 cached modules: a new orchestrator with 52 providers, from
//   initialize() to the first getAllWidgets() answer; floor: opening the same box and decoding
//   its 52 entries;
// - applying a 52-module stream burst onto the cards of the cache already shown: from
//   getAllWidgets() until the stream has ended with every module stored in memory and on disk
//   (and, apart, until the listeners are told of it at the engine's next notification frame);
//   floor: the same work without the engine: the same body fetched with a plain network access
//   manager, its events split and each parsed as JSON, and the 52 entries written to a SQLite file
//   kept as the card cache keeps its box (WAL, opened before the run as the engine's box is; one
//   prepared statement, one transaction).
// Prints "RESULT <figure>=<median ms>" lines for bench/run.

#include "bench_service.h"

#include "services/stores/hive_bootstrap.h"
#include "services/stores/key_value_box.h"
#include "services/app_wide/service_locator.h"
#include "services/stores/widget_cache_service.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/generic_list_widget_provider.h"
#include "utils/timestamp.h"

#include <qcorotask.h>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QDir>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVariant>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

using Json = nlohmann::ordered_json;

namespace {

constexpr int kBenchModules = 52;
constexpr int kBenchRuns = 21;

QString benchModuleId(int i)
{
    return QStringLiteral("bench_module_%1").arg(i, 2, 10, QLatin1Char('0'));
}

// A module as the service sends a list card: five preview rows and a few counts.
Json benchModuleData(int i)
{
    Json rows = Json::array();
    for (int r = 0; r < 5; ++r) {
        rows.push_back({{"id", "row-" + std::to_string(r)},
                        {"title", "Item " + std::to_string(r) + " of module " + std::to_string(i)},
                        {"subtitle", "Something worth a look today"},
                        {"trailing", {{"kind", "count"}, {"value", r * 3}, {"tone", "info"}}}});
    }
    return Json{{"shapeId", "generic.list"},
                {"module", benchModuleId(i).toStdString()},
                {"summary", "Five things to look at"},
                {"previewItems", rows},
                {"previewRemainder", 4},
                {"supportedSizes", Json::array({"small", "medium"})}};
}

QByteArray benchBurstBody()
{
    QByteArray body;
    for (int i = 0; i < kBenchModules; ++i) {
        const Json update{{"module", benchModuleId(i).toStdString()},
                          {"shapeId", "generic.list"},
                          {"data", benchModuleData(i)},
                          {"hash", "h" + std::to_string(i)},
                          {"computedAt", "2024-01-01T00:00:00Z"}};
        body += "event: module-update\ndata: " + QByteArray::fromStdString(update.dump()) + "\n\n";
    }
    return body + "event: complete\ndata: {}\n\n";
}

std::unique_ptr<WidgetOrchestrator> benchOrchestrator()
{
    auto orchestrator = std::make_unique<WidgetOrchestrator>();
    for (int i = 0; i < kBenchModules; ++i) {
        orchestrator->registerProvider(std::make_shared<GenericListWidgetProvider>(
            benchModuleId(i), QStringLiteral("Card %1").arg(i), 10, char32_t(0xE1D0),
            QStringLiteral("items")));
    }
    return orchestrator;
}

double benchMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double benchColdStart()
{
    QElapsedTimer timer;
    timer.start();
    auto orchestrator = benchOrchestrator();
    WidgetOrchestrator* raw = orchestrator.get();
    ServiceLocator::instance().resetForTesting();
    ServiceLocator::instance().setWidgetOrchestrator(std::move(orchestrator));
    QCoro::waitFor(raw->initialize());
    const auto cards = QCoro::waitFor(raw->getAllWidgets({.skipBackgroundFetch = true}));
    const double ms = timer.nsecsElapsed() / 1e6;
    if (cards.size() != kBenchModules) {
        std::fprintf(stderr, "cold start gave %lld cards\n", qlonglong(cards.size()));
    }
    ServiceLocator::instance().resetForTesting();
    return ms;
}

double benchColdStartFloor()
{
    QElapsedTimer timer;
    timer.start();
    KeyValueBox box;
    box.open(HiveBootstrap::dataFolder(), QStringLiteral("widget_cache"));
    qsizetype decoded = 0;
    for (const QString& key : box.keys()) {
        const auto text = box.get(key);
        const Json entry = Json::parse(text ? text->constData() : "{}", nullptr, false);
        decoded += entry.is_object() ? 1 : 0;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    if (decoded != kBenchModules) {
        std::fprintf(stderr, "floor decoded %lld entries\n", qlonglong(decoded));
    }
    return ms;
}

struct BenchBurstTimes {
    // Until the engine has every module of the burst in memory and on disk.
    double applied = 0;
    // Until its listeners are told, at the next of its notification frames.
    double told = 0;
};

BenchBurstTimes benchBurst()
{
    auto orchestrator = benchOrchestrator();
    WidgetOrchestrator* raw = orchestrator.get();
    ServiceLocator::instance().resetForTesting();
    ServiceLocator::instance().setWidgetOrchestrator(std::move(orchestrator));
    // The cards of the cache already shown, as when a burst arrives on the home page: reading
    // the cache is the cold start's figure.
    (void)QCoro::waitFor(raw->getAllWidgets({.skipBackgroundFetch = true}));
    QEventLoop loop;
    QObject owner;
    const QString last = benchModuleId(kBenchModules - 1);
    QElapsedTimer timer;
    BenchBurstTimes times;
    const auto appliedNow = [&] { return !raw->isStreaming() && raw->getModuleData(last); };
    raw->addUpdateListener(&owner, [&] {
        if (appliedNow()) {
            times.told = timer.nsecsElapsed() / 1e6;
            loop.quit();
        }
    });
    // Looks at every turn of the event loop.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (appliedNow() && times.applied == 0) {
            times.applied = timer.nsecsElapsed() / 1e6;
            watch.stop();
        }
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    timer.start();
    (void)QCoro::waitFor(raw->getAllWidgets({.skipBackgroundFetch = false}));
    watch.start();
    loop.exec();
    if (times.applied == 0 || times.told == 0) {
        std::fprintf(stderr, "the burst was not applied\n");
    }
    ServiceLocator::instance().resetForTesting();
    return times;
}

// The floor's store: a SQLite file in the same folder, opened like the cache's box.
class BenchFloorStore {
public:
    BenchFloorStore()
    {
        {
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
            db.setDatabaseName(QDir(HiveBootstrap::dataFolder())
                                   .filePath(QStringLiteral("bench_floor_burst.sqlite")));
            QSqlQuery query(db);
            m_ok = db.open() && query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
                   query.exec(QStringLiteral("PRAGMA synchronous=NORMAL")) &&
                   query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS entries (key TEXT "
                                             "PRIMARY KEY NOT NULL, value BLOB NOT NULL)"));
            if (!m_ok) {
                std::fprintf(stderr, "floor store: %s\n",
                             qPrintable(db.lastError().text() + query.lastError().text()));
            }
        }
    }
    ~BenchFloorStore()
    {
        {
            auto db = QSqlDatabase::database(kConnection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(kConnection);
    }
    BenchFloorStore(const BenchFloorStore&) = delete;
    BenchFloorStore& operator=(const BenchFloorStore&) = delete;

    // Writes every entry in one transaction through one prepared statement.
    int write(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        auto db = QSqlDatabase::database(kConnection, false);
        if (!m_ok || !db.transaction()) {
            return 0;
        }
        int written = 0;
        {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("INSERT INTO entries (key, value) VALUES (?, ?) "
                                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value"));
            for (const auto& [key, value] : entries) {
                query.bindValue(0, QByteArray::fromStdString(key));
                query.bindValue(1, QByteArray::fromStdString(value));
                written += query.exec() ? 1 : 0;
            }
        }
        return db.commit() ? written : 0;
    }

private:
    static inline const QString kConnection = QStringLiteral("bench-floor-burst");
    bool m_ok = false;
};

double benchBurstFloor(BenchFloorStore& store, QNetworkAccessManager& network,
                       const QString& baseUrl)
{
    QElapsedTimer timer;
    timer.start();
    QNetworkReply* reply =
        network.get(QNetworkRequest(QUrl(baseUrl + QStringLiteral("/bench/plain-burst"))));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Each event's "data:" line parsed; the module's entry is its data, as the cache keeps it.
    const QByteArray bytes = reply->readAll();
    reply->deleteLater();
    // The moment of the write, as the cache stamps its entries: with a fixed one every run after
    // the first would store the same bytes again, which SQLite leaves unwritten.
    const std::string cachedAt = Timestamp::now().toIso8601().toStdString();
    std::vector<std::pair<std::string, std::string>> entries;
    for (const QByteArray& line : bytes.split('\n')) {
        if (!line.startsWith("data: ")) {
            continue;
        }
        const Json event = Json::parse(line.constBegin() + 6, line.constEnd(), nullptr, false);
        const auto module = event.find("module");
        const auto data = event.find("data");
        if (event.is_object() && module != event.end() && data != event.end()) {
            Json entry{{"data", *data},
                       {"cachedAt", cachedAt},
                       {"hash", event.value("hash", "")},
                       {"computedAt", event.value("computedAt", "")},
                       {"ttlMinutes", 10},
                       {"owner", ""}};
            entries.emplace_back(module->get<std::string>(), entry.dump());
        }
    }
    const int written = store.write(entries);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (written != kBenchModules) {
        std::fprintf(stderr, "the floor wrote %d entries\n", written);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    BenchService service;
    if (!service.ok()) {
        std::fprintf(stderr, "bench_dashboard_engine: the fake service does not listen\n");
        return 1;
    }
    const QByteArray body = benchBurstBody();
    // Both replies go out in one write, head and body together. A chunked reply is written in
    // three pieces, and on loopback the later ones may wait for the delayed acknowledgement of
    // the first (about 40 ms), on some runs and not on others, on either side.
    service.script([&body](FakeService& fake) {
        fake.on("GET", QStringLiteral("/dashboard/stream"),
                FakeService::Reply::bytes(body, 200, "text/event-stream"));
        fake.on("GET", QStringLiteral("/bench/plain-burst"),
                FakeService::Reply::bytes(body, 200, "text/event-stream"));
    });

    // The 52 cached modules of the cold start, written for the owner the engine reads them as.
    {
        auto seeding = benchOrchestrator();
        QCoro::waitFor(seeding->initialize());
        for (int i = 0; i < kBenchModules; ++i) {
            QCoro::waitFor(seeding->cache().saveModuleData(benchModuleId(i), benchModuleData(i),
                                                           Timestamp::now(), QStringLiteral("h")));
        }
    }
    std::vector<double> cold;
    std::vector<double> coldFloor;
    for (int run = 0; run < kBenchRuns; ++run) {
        coldFloor.push_back(benchColdStartFloor());
        cold.push_back(benchColdStart());
    }
    std::vector<double> burst;
    std::vector<double> burstTold;
    std::vector<double> burstFloor;
    QNetworkAccessManager network;
    for (int run = 0; run < kBenchRuns; ++run) {
        {
            // Opened for the run and closed after it, as each run's engine opens its box.
            BenchFloorStore floorStore;
            burstFloor.push_back(benchBurstFloor(floorStore, network, service.baseUrl()));
        }
        const BenchBurstTimes times = benchBurst();
        burst.push_back(times.applied);
        burstTold.push_back(times.told);
    }
    std::printf("RESULT dashboard_cold_start_ms=%.3f\n", benchMedian(cold));
    std::printf("RESULT dashboard_cold_start_floor_ms=%.3f\n", benchMedian(coldFloor));
    std::printf("RESULT dashboard_burst_ms=%.3f\n", benchMedian(burst));
    std::printf("RESULT dashboard_burst_floor_ms=%.3f\n", benchMedian(burstFloor));
    std::printf("RESULT dashboard_burst_told_ms=%.3f\n", benchMedian(burstTold));
    std::fflush(stdout);
    return 0;
}
