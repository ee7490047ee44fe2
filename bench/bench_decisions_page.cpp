// The standing rules page over 1,000 loaded rules: one search keystroke (the loaded rows filtered
// again, the list laid out and painted) and scrolling through the list, 96 pixels a step, each
// step painted. The floor is a plain list view of the same 1,000 sentences, filtered by the same
// keystrokes and laid out again.
//
// Besides the usual table, prints one "RESULT <case>_ms=<mean real time>" line per case and, for
// the scrolling case, "RESULT <case>_p99_ms=<99th percentile frame>".
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_decisions_page &&
//      QT_QPA_PLATFORM=offscreen build-bench/bench/bench_decisions_page

#include "bench_application.h"
#include "bench_result_reporter.h"
#include "bench_service.h"

#include "pages/decisions/decisions_page.h"
#include "state/decisions/decisions_list_controller.h"
#include "theme/app_fonts.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "utils/text_controller.h"
#include "widgets/pagination/paginated_list_view.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLayout>
#include <QListView>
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

constexpr int kRules = 1000;
constexpr int kWidth = 1200;
constexpr int kHeight = 900;

Json benchRules()
{
    static const char* kScopes[] = {"pipeline:messaging", "reddit.layer3", "news.layer2",
                                    "provider:hubspot", "subject:s-1"};
    Json items = Json::array();
    for (int i = 0; i < kRules; ++i) {
        items.push_back(
            {{"id", "rule-" + std::to_string(i)},
             {"condition", "Customer " + std::to_string(i) + " asks about a late delivery"},
             {"status", i % 5 == 0 ? "PAUSED" : "ACTIVE"},
             {"priority", "MEDIUM"},
             {"boundTo", Json::array({kScopes[i % 5]})},
             {"actions", Json::array({{{"id", "a-" + std::to_string(i)},
                                       {"prose", "Draft a calm reply"},
                                       {"relevanceScore", 6},
                                       {"sortOrder", 0},
                                       {"requiresApproval", i % 3 == 0}}})}});
    }
    return {{"status", "success"},
            {"data",
             {{"items", items},
              {"pagination",
               {{"page", 1},
                {"limit", 25},
                {"total", kRules},
                {"totalPages", 1},
                {"hasNext", false},
                {"hasPrevious", false}}}}}};
}

// "1" matches about a third of the rules, "12" a few, then back: one search typed a key at a time.
const QStringList& benchTyped()
{
    static const QStringList typed{QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("1"),
                                   QString()};
    return typed;
}

std::unique_ptr<DecisionsPage> benchOpenPage()
{
    DecisionsPage::Environment environment;
    environment.controller =
        std::make_unique<DecisionsListController>(DecisionsListController::Inputs{});
    auto page = std::make_unique<DecisionsPage>(std::move(environment));
    page->resize(kWidth, kHeight);
    page->show();
    if (!benchWaitUntil([&page] { return page->controller().loadedRules().size() == kRules; },
                        10000)) {
        return nullptr;
    }
    benchSettle();
    return page;
}

void BM_DecisionsSearchKeystroke(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    std::unique_ptr<DecisionsPage> page = benchOpenPage();
    if (!page) {
        state.SkipWithError("the list did not load");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        page->search()->setText(benchTyped().at(step++ % benchTyped().size()));
        page->layout()->activate();
        benchSettle();
        benchPaint(page.get(), canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DecisionsSearchKeystroke)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The floor: a list view of the same sentences, filtered by the same keystrokes and laid out.
void BM_DecisionsSearchFloor(benchmark::State& state)
{
    QStringList sentences;
    for (int i = 0; i < kRules; ++i) {
        sentences.append(QStringLiteral("When customer %1 asks about a late delivery, I'll draft "
                                        "a calm reply")
                             .arg(i));
    }
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QStringListModel model(sentences);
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
BENCHMARK(BM_DecisionsSearchFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

std::vector<double>& benchScrollFrames()
{
    static std::vector<double> frames;
    return frames;
}

void BM_DecisionsScrollFrame(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    std::unique_ptr<DecisionsPage> page = benchOpenPage();
    if (!page) {
        state.SkipWithError("the list did not load");
        return;
    }
    LazyListView* rows = page->list()->list();
    double offset = 0;
    QElapsedTimer frame;
    for (auto _ : state) {
        frame.start();
        offset += 96;
        rows->scrollToOffset(offset);
        if (rows->scrollOffset() + 1 < offset) {
            offset = 0;
            rows->scrollToOffset(0);
        }
        benchSettle();
        benchPaint(page.get(), canvas);
        benchmark::ClobberMemory();
        benchScrollFrames().push_back(double(frame.nsecsElapsed()) / 1e6);
    }
}
BENCHMARK(BM_DecisionsScrollFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    AppFonts::ensureLoaded();
    BenchService service;
    if (!service.ok()) {
        std::fputs("bench_decisions_page: the fake service did not start\n", stderr);
        return 1;
    }
    const Json rules = benchRules();
    service.script([&rules](FakeService& fake) {
        fake.on("GET", QStringLiteral("/decisions"), FakeService::Reply::json(rules));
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
        std::printf("RESULT bm_decisionsscrollframe_p99_ms=%.3f\n", p99);
    }
    return 0;
}
