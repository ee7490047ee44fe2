// The ads overview over 2,000 campaigns (the six lists served by the fake service on its own
// thread): opening it and painting its first loaded frame, a sort by "Spend" (the table built
// again in the new order, laid out and painted), and scrolling the page, 96 pixels a step, each
// step painted. The floor is a plain list view of the same 2,000 campaign names, opened and
// painted.
//
// Besides the usual table, prints one "RESULT <case>_ms=<mean real time>" line per case and, for
// the sort and scroll cases, "RESULT <case>_p99_ms=<99th percentile frame>".
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_ads_page &&
//      QT_QPA_PLATFORM=offscreen build-bench/bench/bench_ads_page

#include "bench_application.h"
#include "bench_result_reporter.h"
#include "bench_service.h"

#include "pages/ads/ads_page.h"
#include "state/ads_view_model.h"
#include "theme/app_fonts.h"
#include "theme/ui/page_states.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLayout>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kCampaigns = 2000;
constexpr int kWidth = 1200;
constexpr int kHeight = 900;

const char* const kPlatforms[] = {"meta", "google", "linkedin"};

std::string nameOf(int i)
{
    return "Campaign " + std::to_string(i) + " spring push";
}

Json statsOf(int platform)
{
    static const char* kStatuses[] = {"ACTIVE", "PAUSED", "IN_REVIEW", "ARCHIVED", "REJECTED"};
    Json campaigns = Json::array();
    for (int i = platform; i < kCampaigns; i += 3) {
        const int impressions = (i * 7919) % 50000;
        campaigns.push_back({{"id", "c-" + std::to_string(i)},
                             {"name", nameOf(i)},
                             {"status", kStatuses[i % 5]},
                             {"createdAt", "2026-11-0" + std::to_string(1 + i % 9) + "T09:00:00Z"},
                             {"metrics",
                              {{"impressions", impressions},
                               {"clicks", impressions / 40},
                               {"spend", double((i * 131) % 9000) / 3.0},
                               {"ctr", 2.5}}}});
    }
    return {{"success", true},
            {"data",
             {{{"adAccountId", std::string("act-") + kPlatforms[platform]},
               {"displayName", std::string("Account ") + kPlatforms[platform]},
               {"totalStats", {{"impressions", 100000}, {"clicks", 2500}, {"spend", 4000}}},
               {"campaigns", campaigns}}}}};
}

std::unique_ptr<AdsPage> benchOpenPage(AdsViewModel& ads)
{
    AdsPage::Environment environment;
    environment.controller = std::make_unique<AdsPageController>(ads, [] { return true; });
    auto page = std::make_unique<AdsPage>(std::move(environment));
    page->resize(kWidth, kHeight);
    page->show();
    if (!benchWaitUntil([&] { return ads.hasLoaded() && !ads.isLoading(); }, 20000)) {
        return nullptr;
    }
    page->layout()->activate();
    benchSettle();
    return page;
}

std::map<std::string, std::vector<double>>& benchFrames()
{
    static std::map<std::string, std::vector<double>> frames;
    return frames;
}

void BM_AdsOpenToFirstPaint(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        AdsViewModel ads;
        std::unique_ptr<AdsPage> page = benchOpenPage(ads);
        if (!page) {
            state.SkipWithError("the campaigns did not load");
            return;
        }
        benchPaint(page.get(), canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AdsOpenToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_AdsSortBySpend(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    AdsViewModel ads;
    std::unique_ptr<AdsPage> page = benchOpenPage(ads);
    if (!page) {
        state.SkipWithError("the campaigns did not load");
        return;
    }
    QElapsedTimer frame;
    for (auto _ : state) {
        frame.start();
        page->controller().tapColumn(AdsRules::Column::spend);
        page->layout()->activate();
        benchSettle();
        benchPaint(page.get(), canvas);
        benchmark::ClobberMemory();
        benchFrames()["bm_adssortbyspend"].push_back(double(frame.nsecsElapsed()) / 1e6);
    }
}
BENCHMARK(BM_AdsSortBySpend)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_AdsScrollFrame(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    AdsViewModel ads;
    std::unique_ptr<AdsPage> page = benchOpenPage(ads);
    if (!page) {
        state.SkipWithError("the campaigns did not load");
        return;
    }
    QScrollArea* scroller = nullptr;
    for (auto* area : page->findChildren<QScrollArea*>()) {
        if (!scroller ||
            area->verticalScrollBar()->maximum() > scroller->verticalScrollBar()->maximum()) {
            scroller = area;
        }
    }
    if (!scroller) {
        state.SkipWithError("the page does not scroll");
        return;
    }
    QScrollBar* bar = scroller->verticalScrollBar();
    QElapsedTimer frame;
    for (auto _ : state) {
        frame.start();
        const int next = bar->value() + 96;
        bar->setValue(next > bar->maximum() ? 0 : next);
        benchSettle();
        benchPaint(page.get(), canvas);
        benchmark::ClobberMemory();
        benchFrames()["bm_adsscrollframe"].push_back(double(frame.nsecsElapsed()) / 1e6);
    }
}
BENCHMARK(BM_AdsScrollFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The floor: a list view of the campaign names, opened and painted.
void BM_AdsFloorListView(benchmark::State& state)
{
    QStringList names;
    for (int i = 0; i < kCampaigns; ++i) {
        names.append(QString::fromStdString(nameOf(i)));
    }
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QStringListModel model(names);
        QListView view;
        view.setModel(&model);
        view.resize(kWidth, kHeight);
        view.show();
        benchSettle();
        benchPaint(&view, canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AdsFloorListView)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    AppFonts::ensureLoaded();
    BenchService service;
    if (!service.ok()) {
        std::fputs("bench_ads_page: the fake service did not start\n", stderr);
        return 1;
    }
    std::map<QString, Json> stats;
    for (int p = 0; p < 3; ++p) {
        stats[QString::fromLatin1(kPlatforms[p])] = statsOf(p);
    }
    service.script([&stats](FakeService& fake) {
        fake.on("POST", QStringLiteral("/ads-analytics/stats"),
                [stats](const FakeService::RecordedRequest& request) {
                    const auto found =
                        stats.find(request.query.queryItemValue(QStringLiteral("platform")));
                    return FakeService::Reply::json(found != stats.end() ? found->second
                                                                         : Json::object());
                });
        fake.on("POST", QStringLiteral("/ads-analytics/daily"),
                FakeService::Reply::json({{"success", true}, {"data", Json::array()}}));
    });
    benchmark::Initialize(&argc, argv);
    BenchResultReporter reporter("ms", [](const benchmark::BenchmarkReporter::Run& run) {
        return std::optional(run.GetAdjustedRealTime() /
                             benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3);
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (auto& [name, frames] : benchFrames()) {
        if (frames.empty()) {
            continue;
        }
        std::sort(frames.begin(), frames.end());
        const double p99 = frames.at(std::min(frames.size() - 1, frames.size() * 99 / 100));
        std::printf("RESULT %s_p99_ms=%.3f\n", name.c_str(), p99);
    }
    return 0;
}
