// The home page's two heavy moments, each beside a floor measured in the same run:
// - first paint from a cache of 50 cards: from a new orchestrator reading 50 cached modules and
//   a new home body (1440 x 900, three columns) to its first rendered frame with every card;
//   floor: a scroll area of 50 plain cards (a title and five rows of labels), built, laid out
//   and rendered the same way;
// - the longest frame while 50 module updates stream in, one every 30 ms, onto the shown page:
//   once as 50 new cards onto an empty page, once as new figures for the 50 cards the page
//   already shows; floor: the same stream applied by the orchestrator with no page. The busy
//   stretches are counted from the open stream on, once the page has been built and shown.
// The cards cycle through the kinds the page draws: rows with trailing values, a sparkline, a
// trend chart, bars, a stat grid, a donut, date chips and an analysis with suggestions.
// Prints "RESULT <figure>=<ms>" lines for bench/run (the medians of the first paint, the
// longest busy stretch of the UI thread of the worst stream run).

#include "app/router/builders/dashboard_builders.h"
#include "state/router_state.h"
#include "bench_application.h"
#include "bench_service.h"

#include "pages/dashboard/v2_dashboard_page.h"
#include "services/app_wide/service_locator.h"
#include "services/stores/widget_cache_service.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/dashboard_config_view_model.h"
#include "state/generic_list_widget_provider.h"
#include "state/media/media_preview_player.h"
#include "theme/app_fonts.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <qcorotask.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

constexpr int kCards = 50;
constexpr int kRuns = 11;
constexpr int kStreamRuns = 3;
constexpr int kWidth = 1440;
constexpr int kHeight = 900;
constexpr auto kUpdateGap = 30ms;

QString pageBenchModule(int i)
{
    return QStringLiteral("bench_card_%1").arg(i, 2, 10, QLatin1Char('0'));
}

Json pageBenchRows(int i, int count, int kind, int revision)
{
    Json rows = Json::array();
    for (int r = 0; r < count; ++r) {
        Json row{{"id", "row-" + std::to_string(i) + "-" + std::to_string(r)},
                 {"title", "Item " + std::to_string(r) + " of card " + std::to_string(i)},
                 {"subtitle", "Something worth a look today"}};
        if (kind == 6) {
            row["meta"] = {{"eventType", r % 2 ? "MEETING" : "RESERVATION"}};
            row["trailing"] = {{"kind", "time"},
                               {"value", "2026-12-2" + std::to_string(r) + "T10:00:00Z"}};
        } else {
            row["meta"] = {{"priority", r % 3 == 0 ? "HIGH" : r % 3 == 1 ? "MEDIUM" : "LOW"}};
            row["trailing"] = {
                {"kind", "count"}, {"value", r * 3 + i + revision}, {"tone", "info"}};
        }
        rows.push_back(row);
    }
    return rows;
}

// The module data of card `i`, of one of eight kinds; a later revision changes its figures.
Json pageBenchData(int i, int revision = 0)
{
    const int kind = i % 8;
    Json data{{"supportedSizes", Json::array({"small", "medium", "large"})},
              {"previewRemainder", 2}};
    Json points = Json::array();
    for (int p = 0; p < 12; ++p) {
        points.push_back(10 + (p * 7 + i + revision) % 13);
    }
    switch (kind) {
    case 1:
        data["previewVisual"] = {{"kind", "sparkline"}, {"series", points}, {"tone", "success"}};
        break;
    case 2:
        data["previewVisual"] = {
            {"kind", "multiLine"},
            {"xAxisLabels", Json::array({"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"})},
            {"multiSeries",
             Json::array(
                 {{{"label", "INSTAGRAM"}, {"points", Json::array({5, 7, 6, 9, 11, 10, 14})}},
                  {{"label", "FACEBOOK"}, {"points", Json::array({4, 4, 5, 6, 5, 7, 8})}}})}};
        break;
    case 3:
        data["previewVisual"] = {
            {"kind", "bars"},
            {"labels", Json::array({"Aug", "Sep", "Oct", "Nov", "Dec"})},
            {"multiSeries",
             Json::array({{{"label", "Compute"}, {"points", Json::array({41, 45, 47, 52, 61})}},
                          {{"label", "Storage"}, {"points", Json::array({12, 13, 12, 15, 16})}}})}};
        break;
    case 4:
        data["previewVisual"] = {
            {"kind", "statGrid"},
            {"stats", Json::array({{{"label", "Revenue"}, {"value", "2.4L"}, {"delta", "+12%"}},
                                   {{"label", "Covers"}, {"value", 318}, {"delta", "+4%"}},
                                   {{"label", "Avg ticket"}, {"value", "755"}, {"delta", "-2%"}},
                                   {{"label", "Voids"}, {"value", 7}}})}};
        break;
    case 5:
        data["previewVisual"] = {{"kind", "donut"},
                                 {"series", Json::array({46, 31, 23})},
                                 {"labels", Json::array({"Fresh", "Dry", "Frozen"})}};
        break;
    case 7:
        data["analysis"] = {
            {"headline", "Spend rose this month, almost all of it compute."},
            {"bullets", Json::array({"One idle node is a third of it", "Storage is flat"})}};
        data["suggestedActions"] = Json::array(
            {{{"title", "Stop the idle node"}, {"actionLabel", "Review"}, {"route", "/tasks"}},
             {{"title", "Expire old snapshots"}, {"actionLabel", "Open"}, {"route", "/tasks"}}});
        break;
    default:
        break;
    }
    data["previewItems"] = pageBenchRows(i, kind == 4 ? 0 : kind == 0 ? 5 : 3, kind, revision);
    data["area"] = i % 3 == 0 ? "money" : i % 3 == 1 ? "operations" : "market_watch";
    return data;
}

QByteArray pageBenchEvent(int i, int revision)
{
    const Json update{{"module", pageBenchModule(i).toStdString()},
                      {"shapeId", "bench.shape." + std::to_string(i)},
                      {"data", pageBenchData(i, revision)},
                      {"hash", "h" + std::to_string(i) + "r" + std::to_string(revision)},
                      {"computedAt", "2026-12-17T08:00:00Z"}};
    return "event: module-update\ndata: " + QByteArray::fromStdString(update.dump()) + "\n\n";
}

std::unique_ptr<WidgetOrchestrator> pageBenchOrchestrator(WidgetCacheService::Storage storage)
{
    auto orchestrator =
        std::make_unique<WidgetOrchestrator>(std::make_unique<WidgetCacheService>(storage));
    for (int i = 0; i < kCards; ++i) {
        orchestrator->registerProvider(std::make_shared<GenericListWidgetProvider>(
            pageBenchModule(i), QStringLiteral("Card %1").arg(i), 10, char32_t(0xE1D0),
            QStringLiteral("items")));
    }
    return orchestrator;
}

double pageBenchMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

DashboardEnvironment pageBenchEnvironment(DashboardConfigViewModel* config)
{
    DashboardEnvironment env;
    DashboardController::Services services = dashboardControllerServices(RouterState{});
    services.config = config;
    services.createPlayer = [](const QString&) { return std::unique_ptr<MediaPreviewPlayer>(); };
    env.controller = std::make_shared<DashboardController>(DashboardController::Surface::dashboard,
                                                           std::move(services));
    env.config = config;
    env.push = [](const QString&) {};
    env.openUrl = [](const QUrl&) { return true; };
    return env;
}

// From a new orchestrator over the cached modules to the body's first frame with every card.
double pageBenchFirstPaint(QImage& canvas)
{
    QElapsedTimer timer;
    timer.start();
    auto orchestrator = pageBenchOrchestrator(WidgetCacheService::Storage::disk);
    WidgetOrchestrator* raw = orchestrator.get();
    ServiceLocator::instance().resetForTesting();
    ServiceLocator::instance().setWidgetOrchestrator(std::move(orchestrator));
    QCoro::waitFor(raw->initialize());
    DashboardConfigViewModel config;
    DashboardBody body(pageBenchEnvironment(&config));
    body.resize(kWidth, kHeight);
    body.show();
    const bool loaded = benchWaitUntil(
        [&body] {
            return body.content() == DashboardBody::Content::cards &&
                   body.visibleIds().size() == kCards;
        },
        20000);
    benchSettle();
    benchPaint(&body, canvas);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!loaded) {
        std::fprintf(stderr, "first paint: %lld cards shown\n",
                     qlonglong(body.visibleIds().size()));
    }
    // The background fetch ends before the next run.
    (void)benchWaitUntil([&body] { return !body.isStreaming(); }, 20000);
    body.hide();
    ServiceLocator::instance().resetForTesting();
    return ms;
}

// A scroll area of 50 plain cards: a title and five rows of two labels each.
double pageBenchFirstPaintFloor(QImage& canvas)
{
    QElapsedTimer timer;
    timer.start();
    QScrollArea scroll;
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    for (int i = 0; i < kCards; ++i) {
        auto* card = new QWidget;
        auto* layout = new QVBoxLayout(card);
        layout->addWidget(new QLabel(QStringLiteral("Card %1").arg(i)));
        for (int r = 0; r < 5; ++r) {
            auto* row = new QWidget;
            auto* line = new QHBoxLayout(row);
            line->addWidget(new QLabel(QStringLiteral("Item %1 of card %2").arg(r).arg(i)), 1);
            line->addWidget(new QLabel(QString::number(r * 3 + i)));
            layout->addWidget(row);
        }
        column->addWidget(card);
    }
    scroll.setWidget(inner);
    scroll.setWidgetResizable(true);
    scroll.resize(kWidth, kHeight);
    scroll.show();
    benchSettle();
    benchPaint(&scroll, canvas);
    return timer.nsecsElapsed() / 1e6;
}

// The longest busy stretch of the UI thread while the 50 updates stream in, with the page shown
// (or, for the floor, without it): onto an empty page, or over the 50 cached cards it shows.
// The stretches are counted from the open stream on; the first update comes well after the
// page has been built, shown and painted.
double pageBenchStream(bool withPage, bool overShownCards)
{
    auto orchestrator =
        pageBenchOrchestrator(overShownCards ? WidgetCacheService::Storage::disk
                                             : WidgetCacheService::Storage::memoryOnly);
    WidgetOrchestrator* raw = orchestrator.get();
    ServiceLocator::instance().resetForTesting();
    ServiceLocator::instance().setWidgetOrchestrator(std::move(orchestrator));
    QCoro::waitFor(raw->initialize());
    DashboardConfigViewModel config;
    std::unique_ptr<DashboardBody> body;
    auto* app = BenchApplication::instance();
    if (withPage) {
        body = std::make_unique<DashboardBody>(pageBenchEnvironment(&config));
        body->resize(kWidth, kHeight);
        body->show();
        (void)benchWaitUntil([&body] { return body->isStreaming(); }, 20000);
        benchSettle();
        app->startStretches();
        (void)benchWaitUntil([&body] { return !body->isStreaming(); }, 60000);
    } else {
        (void)QCoro::waitFor(raw->getAllWidgets({.skipBackgroundFetch = false}));
        (void)benchWaitUntil([raw] { return raw->isStreaming(); }, 20000);
        benchSettle();
        app->startStretches();
        (void)benchWaitUntil([raw] { return !raw->isStreaming(); }, 60000);
    }
    benchRunFor(100);
    app->stopStretches();
    const std::vector<double>& stretches = app->stretchesMs();
    if (!raw->getModuleData(pageBenchModule(kCards - 1))) {
        std::fprintf(stderr, "the stream was not applied\n");
    }
    if (body && body->visibleIds().size() != kCards) {
        std::fprintf(stderr, "stream: %lld cards shown\n", qlonglong(body->visibleIds().size()));
    }
    body.reset();
    ServiceLocator::instance().resetForTesting();
    return benchQuantile(stretches, 1.0);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    BenchApplication app(argc, argv);
    AppFonts::ensureLoaded();
    BenchService service;
    if (!service.ok()) {
        std::fprintf(stderr, "bench_dashboard_page: the fake service does not listen\n");
        return 1;
    }
    // The first update comes half a second after the stream opens, so the page is built, shown
    // and painted before it; then one every 30 ms.
    QList<FakeService::Chunk> chunks;
    const auto streamOf = [&chunks](int revision) {
        chunks = {{QByteArray(": open\n\n"), 0ms}};
        for (int i = 0; i < kCards; ++i) {
            chunks.append({pageBenchEvent(i, revision), i == 0 ? 500ms : kUpdateGap});
        }
        chunks.append({QByteArray("event: complete\ndata: {}\n\n"), kUpdateGap});
    };
    const auto serve = [&](bool updates) {
        service.script([&chunks, updates](FakeService& fake) {
            fake.on("GET", QStringLiteral("/dashboard/config"), FakeService::Reply::empty(404));
            fake.on("GET", QStringLiteral("/dashboard/stream"),
                    updates ? FakeService::Reply::stream(chunks, 200, "text/event-stream")
                            : FakeService::Reply::bytes("event: complete\ndata: {}\n\n", 200,
                                                        "text/event-stream"));
        });
    };

    // The 50 cached cards of the first paint, written through an orchestrator so that they
    // carry the owner its cache reads back.
    {
        auto filler = pageBenchOrchestrator(WidgetCacheService::Storage::disk);
        QCoro::waitFor(filler->initialize());
        for (int i = 0; i < kCards; ++i) {
            QCoro::waitFor(filler->cache().saveModuleData(pageBenchModule(i), pageBenchData(i),
                                                          Timestamp::now(),
                                                          QStringLiteral("h%1").arg(i)));
        }
    }
    serve(false);
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> paint;
    std::vector<double> paintFloor;
    // One warm-up of each, not counted: fonts, icons and styles load on first use.
    (void)pageBenchFirstPaintFloor(canvas);
    (void)pageBenchFirstPaint(canvas);
    for (int run = 0; run < kRuns; ++run) {
        paintFloor.push_back(pageBenchFirstPaintFloor(canvas));
        paint.push_back(pageBenchFirstPaint(canvas));
    }

    double longest = 0;
    double longestFloor = 0;
    double updated = 0;
    double updatedFloor = 0;
    streamOf(0);
    serve(true);
    for (int run = 0; run < kStreamRuns; ++run) {
        longestFloor = std::max(longestFloor, pageBenchStream(false, false));
        longest = std::max(longest, pageBenchStream(true, false));
    }
    // Each run brings figures the cache does not hold yet, so every event changes a shown card.
    int revision = 1;
    for (int run = 0; run < kStreamRuns; ++run) {
        streamOf(revision++);
        serve(true);
        updatedFloor = std::max(updatedFloor, pageBenchStream(false, true));
        streamOf(revision++);
        serve(true);
        updated = std::max(updated, pageBenchStream(true, true));
    }
    std::printf("RESULT dashboard_page_first_paint_ms=%.3f\n", pageBenchMedian(paint));
    std::printf("RESULT dashboard_page_first_paint_floor_ms=%.3f\n", pageBenchMedian(paintFloor));
    std::printf("RESULT dashboard_page_stream_longest_frame_ms=%.3f\n", longest);
    std::printf("RESULT dashboard_page_stream_longest_frame_floor_ms=%.3f\n", longestFloor);
    std::printf("RESULT dashboard_page_update_longest_frame_ms=%.3f\n", updated);
    std::printf("RESULT dashboard_page_update_longest_frame_floor_ms=%.3f\n", updatedFloor);
    std::fflush(stdout);
    return 0;
}
