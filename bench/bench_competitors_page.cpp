// The competitors page over 500 tracked persons (two or three channels each): opening it and
// painting its first loaded frame (the list served by the fake service on its own thread), and
// the cost of one search keystroke (the filtered cards built, laid out and painted). The floor
// is a list view of the same 500 names, opened and filtered the same way.
//
// Besides the usual table, prints one "RESULT <case>_ms=<mean real time>" line per case.
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_competitors_page &&
//      QT_QPA_PLATFORM=offscreen build-bench/bench/bench_competitors_page

#include "bench_application.h"
#include "bench_result_reporter.h"
#include "bench_service.h"

#include "pages/profile/competitors_page.h"
#include "services/net/dio_client.h"
#include "services/rest/knowledge/competitor_service.h"
#include "theme/app_fonts.h"
#include "utils/text_controller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLayout>
#include <QListView>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QStringListModel>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kPersons = 500;
constexpr int kWidth = 1200;
constexpr int kHeight = 900;

Json benchPersons()
{
    static const char* kPlatforms[] = {"TWITTER", "INSTAGRAM", "LINKEDIN", "YOUTUBE", "TIKTOK"};
    Json items = Json::array();
    for (int i = 0; i < kPersons; ++i) {
        Json accounts = Json::array();
        for (int a = 0; a < 2 + i % 2; ++a) {
            accounts.push_back(
                {{"id", "acc-" + std::to_string(i) + "-" + std::to_string(a)},
                 {"platform", kPlatforms[(i + a) % 5]},
                 {"platformHandle", "rival" + std::to_string(i) + "_" + std::to_string(a)},
                 {"label", i % 7 == 0 ? "Main rival" : ""}});
        }
        items.push_back({{"competitorUserId", "cu-" + std::to_string(i)},
                         {"name", "Competitor " + std::to_string(i) + " Bakery"},
                         {"accounts", accounts}});
    }
    return {{"status", "success"}, {"data", {{"items", items}}}};
}

void BM_OpenToFirstPaint(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto page = std::make_unique<CompetitorsPage>(CompetitorService(DioClient::instance()));
        page->resize(kWidth, kHeight);
        page->show();
        if (!benchWaitUntil([&page] { return page->state() != CompetitorsPage::State::loading; },
                            10000)) {
            state.SkipWithError("the list did not load");
            return;
        }
        page->layout()->activate();
        benchSettle();
        benchPaint(page.get(), canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OpenToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_SearchKeystroke(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    CompetitorsPage page{CompetitorService(DioClient::instance())};
    page.resize(kWidth, kHeight);
    page.show();
    if (!benchWaitUntil([&page] { return page.state() == CompetitorsPage::State::loaded; },
                        10000)) {
        state.SkipWithError("the list did not load");
        return;
    }
    benchSettle();
    // "Bakery" matches every person, "1" about a fifth: the typing of one search, a key at a time.
    const QStringList typed{QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("1"),
                            QString()};
    int step = 0;
    for (auto _ : state) {
        page.searchController()->setText(typed.at(step++ % typed.size()));
        page.layout()->activate();
        benchSettle();
        benchPaint(&page, canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The floor: a list view of the names, opened and filtered by the same keystrokes.
void BM_FloorListView(benchmark::State& state)
{
    QStringList names;
    for (int i = 0; i < kPersons; ++i) {
        names.append(QStringLiteral("Competitor %1 Bakery").arg(i));
    }
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const QStringList typed{QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("1"),
                            QString()};
    int step = 0;
    for (auto _ : state) {
        QStringListModel model(names);
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        QListView view;
        view.setModel(&proxy);
        view.resize(kWidth, kHeight);
        view.show();
        proxy.setFilterFixedString(typed.at(step++ % typed.size()));
        benchSettle();
        benchPaint(&view, canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorListView)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    AppFonts::ensureLoaded();
    BenchService service;
    if (!service.ok()) {
        std::fputs("bench_competitors_page: the fake service did not start\n", stderr);
        return 1;
    }
    const Json persons = benchPersons();
    service.script([&persons](FakeService& fake) {
        fake.on("GET", QStringLiteral("/competitors"), FakeService::Reply::json(persons));
    });
    benchmark::Initialize(&argc, argv);
    BenchResultReporter reporter("ms", [](const benchmark::BenchmarkReporter::Run& run) {
        return std::optional(run.GetAdjustedRealTime() /
                             benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3);
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
