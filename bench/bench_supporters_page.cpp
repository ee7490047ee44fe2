// My supporters over 2,000 loaded supporters: one search keystroke (the local filter, the stat
// row, the pills and the first cards built again, laid out and painted) beside a plain list
// view of the same names filtered by the same keystrokes, and scrolling 96 pixels a step with
// each step painted (only the cards in view are built; past the end it starts again at the top).
//
// Besides the usual table, prints one "RESULT <case>_ms=<mean time>" line per case and
// "RESULT bm_supportersscrollframe_p99_ms=<99th percentile frame>".
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_supporters_page &&
//      QT_QPA_PLATFORM=offscreen build-bench/bench/bench_supporters_page

#include "bench_application.h"
#include "bench_result_reporter.h"
#include "bench_service.h"

#include "pages/supporters/my_supporters_page.h"
#include "state/supporters/my_supporters_controller.h"
#include "theme/app_fonts.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLayout>
#include <QListView>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStringListModel>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kSupporters = 2000;
constexpr int kWidth = 1200;
constexpr int kHeight = 900;

const char* const kLevels[] = {"SENSITIVE", "REGULAR", "FULL"};
const char* const kStatuses[] = {"PENDING", "CONFIRMED", "SUSPENDED"};

std::string benchName(int i)
{
    return "Supporter " + std::to_string(i) + " Lind";
}

Json benchSupporters()
{
    Json items = Json::array();
    for (int i = 0; i < kSupporters; ++i) {
        Json tags = Json::array();
        if (i % 3 == 0) {
            tags.push_back("door");
        }
        items.push_back({{"id", "rel-" + std::to_string(i)},
                         {"supporterId", "u-" + std::to_string(i)},
                         {"status", kStatuses[i % 3]},
                         {"supportLevel", kLevels[i % 3]},
                         {"createdAt", "2026-11-01T09:00:00Z"},
                         {"supporter",
                          {{"name", benchName(i)},
                           {"email", "supporter" + std::to_string(i) + "@example.org"}}},
                         {"tags", tags}});
    }
    return {{"status", "success"},
            {"data",
             {{"items", items},
              {"pagination", {{"page", 1}, {"limit", 20}, {"hasNext", false}}},
              {"metadata", {{"byLevel", {{"SENSITIVE", 667}, {"REGULAR", 667}, {"FULL", 666}}}}}}}};
}

// "1" matches about half, "12" a few dozen, then back: one search typed a key at a time.
const QStringList& benchTyped()
{
    static const QStringList typed{QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("1"),
                                   QString()};
    return typed;
}

std::unique_ptr<MySupportersPageV2> benchOpenPage()
{
    auto page = std::make_unique<MySupportersPageV2>(
        std::make_unique<MySupportersController>(MySupportersController::Inputs{}));
    page->resize(kWidth, kHeight);
    page->show();
    if (!benchWaitUntil(
            [&page] {
                return page->controller()->supporters().size() == kSupporters &&
                       page->scrollArea() != nullptr;
            },
            10000)) {
        return nullptr;
    }
    benchSettle();
    return page;
}

void BM_SupportersSearchKeystroke(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    std::unique_ptr<MySupportersPageV2> page = benchOpenPage();
    if (!page) {
        state.SkipWithError("the supporters did not load");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        page->controller()->setSearch(benchTyped().at(step++ % benchTyped().size()));
        page->layout()->activate();
        benchSettle();
        benchPaint(page.get(), canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SupportersSearchKeystroke)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The floor: a list view of the same names, filtered by the same keystrokes and laid out.
void BM_SupportersSearchFloor(benchmark::State& state)
{
    QStringList names;
    for (int i = 0; i < kSupporters; ++i) {
        names.append(QString::fromStdString(benchName(i)));
    }
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QStringListModel model(names);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    QListView view;
    view.setModel(&proxy);
    view.resize(kWidth, kHeight);
    view.show();
    benchSettle();
    int step = 0;
    for (auto _ : state) {
        proxy.setFilterFixedString(benchTyped().at(step++ % benchTyped().size()));
        view.doItemsLayout();
        benchSettle();
        benchPaint(&view, canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SupportersSearchFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

std::vector<double>& benchScrollFrames()
{
    static std::vector<double> frames;
    return frames;
}

void BM_SupportersScrollFrame(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    std::unique_ptr<MySupportersPageV2> page = benchOpenPage();
    if (!page) {
        state.SkipWithError("the supporters did not load");
        return;
    }
    QScrollBar* bar = page->scrollArea()->verticalScrollBar();
    QElapsedTimer frame;
    for (auto _ : state) {
        frame.start();
        const int next = bar->value() + 96;
        bar->setValue(next > bar->maximum() ? 0 : next);
        benchSettle();
        benchPaint(page.get(), canvas);
        benchmark::ClobberMemory();
        benchScrollFrames().push_back(double(frame.nsecsElapsed()) / 1e6);
    }
}
BENCHMARK(BM_SupportersScrollFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    AppFonts::ensureLoaded();
    BenchService service;
    if (!service.ok()) {
        std::fputs("bench_supporters_page: the fake service did not start\n", stderr);
        return 1;
    }
    const Json supporters = benchSupporters();
    service.script([&supporters](FakeService& fake) {
        fake.on("GET", QStringLiteral("/supporters"), FakeService::Reply::json(supporters));
        fake.on("GET", QStringLiteral("/supporters/tags"),
                FakeService::Reply::json(
                    {{"status", "success"}, {"data", {{"tags", {"door", "press"}}}}}));
    });
    benchmark::Initialize(&argc, argv);
    BenchResultReporter reporter("ms", [](const benchmark::BenchmarkReporter::Run& run) {
        return std::optional(run.GetAdjustedRealTime() /
                             benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3);
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::vector<double> frames = benchScrollFrames();
    if (!frames.empty()) {
        std::sort(frames.begin(), frames.end());
        const double p99 = frames.at(std::min(frames.size() - 1, frames.size() * 99 / 100));
        std::printf("RESULT bm_supportersscrollframe_p99_ms=%.3f\n", p99);
    }
    return 0;
}
