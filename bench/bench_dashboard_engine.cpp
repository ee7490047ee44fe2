// The dashboard engine's two heavy moments, each beside a floor measured in the same run:
// - a cold start with 52 cached modules: a new orchestrator with 52 providers, from
//   initialize() to the first getAllWidgets() answer; floor: opening the same box and decoding
//   its 52 entries;
// - applying a 52-module stream burst: from getAllWidgets() to the listener that sees the stream
//   ended, every module stored in memory and on disk; floor: fetching the same body with the
//   shared client, unread.
// Prints "RESULT <figure>=<median ms>" lines for bench/run.

#include "bench_service.h"

#include "services/stores/hive_bootstrap.h"
#include "services/stores/key_value_box.h"
#include "services/app_wide/service_locator.h"
#include "services/net/dio_client.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/stores/widget_cache_service.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/generic_list_widget_provider.h"

#include <qcorotask.h>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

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

double benchBurst()
{
    auto orchestrator = benchOrchestrator();
    WidgetOrchestrator* raw = orchestrator.get();
    ServiceLocator::instance().resetForTesting();
    ServiceLocator::instance().setWidgetOrchestrator(std::move(orchestrator));
    QCoro::waitFor(raw->initialize());
    QEventLoop loop;
    QObject owner;
    const QString last = benchModuleId(kBenchModules - 1);
    bool applied = false;
    raw->addUpdateListener(&owner, [&] {
        if (!raw->isStreaming() && raw->getModuleData(last)) {
            applied = true;
            loop.quit();
        }
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    (void)QCoro::waitFor(raw->getAllWidgets({.skipBackgroundFetch = false}));
    if (!applied) {
        loop.exec();
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!raw->getModuleData(benchModuleId(kBenchModules - 1))) {
        std::fprintf(stderr, "the burst was not applied\n");
    }
    ServiceLocator::instance().resetForTesting();
    return ms;
}

double benchBurstFloor()
{
    QElapsedTimer timer;
    timer.start();
    HttpRequest request = HttpRequest::get(QStringLiteral("/bench/plain-burst"));
    request.rawResponse = true;
    request.maxReplyBytes = 64 * 1024 * 1024;
    const HttpResponse response = QCoro::waitFor(DioClient::instance().request(request));
    const double ms = timer.nsecsElapsed() / 1e6;
    if (response.bytes().isEmpty()) {
        std::fprintf(stderr, "the floor fetched nothing\n");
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
    service.script([&body](FakeService& fake) {
        fake.on("GET", QStringLiteral("/dashboard/stream"),
                FakeService::Reply::stream({{body}}, 200, "text/event-stream"));
        fake.on("GET", QStringLiteral("/bench/plain-burst"),
                FakeService::Reply::stream({{body}}, 200, "text/event-stream"));
    });

    // The 52 cached modules of the cold start.
    {
        WidgetCacheService cache;
        for (int i = 0; i < kBenchModules; ++i) {
            QCoro::waitFor(cache.saveModuleData(benchModuleId(i), benchModuleData(i),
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
    std::vector<double> burstFloor;
    for (int run = 0; run < kBenchRuns; ++run) {
        burstFloor.push_back(benchBurstFloor());
        burst.push_back(benchBurst());
    }
    std::printf("RESULT dashboard_cold_start_ms=%.3f\n", benchMedian(cold));
    std::printf("RESULT dashboard_cold_start_floor_ms=%.3f\n", benchMedian(coldFloor));
    std::printf("RESULT dashboard_burst_ms=%.3f\n", benchMedian(burst));
    std::printf("RESULT dashboard_burst_floor_ms=%.3f\n", benchMedian(burstFloor));
    std::fflush(stdout);
    return 0;
}
