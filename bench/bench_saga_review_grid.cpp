// The broadcast review grid over a sheet of 500 rows (five sections of 100): the time of one poll
// whose values are unchanged, from the quiet read against the local fake service to the view
// having applied it (no row control rebuilt). The floor, measured in the same run, is the same
// quiet read of the same sheet by a grid that no view shows: the request, the reply and its
// reading, without the view's comparison of rows.
//
// Besides the usual table, prints one "RESULT <case>_ms=<mean>" line per case. The run stops
// with an error when an unchanged poll rebuilds a row.
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_saga_review_grid && QT_QPA_PLATFORM=offscreen
//      build-bench/bench/bench_saga_review_grid

#include "bench_result_reporter.h"
#include "bench_service.h"

#include "state/artifact_panel/saga_review_grid_artifact.h"
#include "theme/app_fonts.h"
#include "widgets/artifact_panel/formats/saga_review_grid_view.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kSagaSections = 5;
constexpr int kSagaRowsPerSection = 100;

Json sagaBenchSheet()
{
    Json sections = Json::array();
    const char* channels[] = {"voice", "email", "whatsapp", "x", "linkedin"};
    for (int s = 0; s < kSagaSections; ++s) {
        Json rows = Json::array();
        for (int i = 0; i < kSagaRowsPerSection; ++i) {
            const std::string n = std::to_string(s * kSagaRowsPerSection + i);
            Json row{{"postId", "p" + n},
                     {"target", {{"name", "Person " + n}, {"phone", "+47 555 " + n}}},
                     {"variables", {{"first_name", "Ana"}, {"city", "Oslo"}, {"day", "Saturday"}}},
                     {"content", {{"text", "Hi Ana, the open day in Oslo is on Saturday."}}}};
            if (i % 17 == 0) {
                row["flags"] = {{{"code", "LONG"}, {"message", "This one runs long"}}};
            }
            if (i % 23 == 0) {
                row["status"] = "COMPLETED";
                row["result"] = {{"callOutcome", "Delivered"}};
            }
            rows.push_back(std::move(row));
        }
        sections.push_back({{"channel", channels[s]},
                            {"mode", "batch"},
                            {"header", {{"script", "Hi {{first_name}}, see you in {{city}}."}}},
                            {"rows", std::move(rows)}});
    }
    return Json{{"status", "success"},
                {"data",
                 {{"saga",
                   {{"id", "s1"},
                    {"status", "AWAITING_REVIEW"},
                    {"totalPosts", kSagaSections * kSagaRowsPerSection},
                    {"releasedCount", 0}}},
                  {"sections", std::move(sections)}}}};
}

BenchService& sagaBenchService()
{
    static BenchService* service = [] {
        auto* created = new BenchService;
        const Json sheet = sagaBenchSheet();
        created->script([sheet](FakeService& fake) {
            fake.on("GET", QStringLiteral("/broadcast/saga/s1/review"),
                    FakeService::Reply::json(sheet));
        });
        return created;
    }();
    return *service;
}

std::shared_ptr<SagaReviewGridArtifact> sagaBenchLoadedGrid()
{
    auto grid =
        std::make_shared<SagaReviewGridArtifact>(QStringLiteral("int-1"), QStringLiteral("s1"));
    QElapsedTimer waited;
    waited.start();
    while (!grid->response() && waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return grid;
}

void BM_SagaUnchangedPoll(benchmark::State& state)
{
    if (!sagaBenchService().ok()) {
        state.SkipWithError("the fake service did not start");
        return;
    }
    auto grid = sagaBenchLoadedGrid();
    SagaReviewGridView view(grid, QStringLiteral("c-1"));
    view.resize(560, 900);
    view.sync();
    const int builds = view.rowBuilds();
    for (auto _ : state) {
        QCoro::waitFor(grid->refresh(true));
        // What the view does after the artifact's notification, applied now.
        view.sync();
        benchmark::ClobberMemory();
    }
    if (view.rowBuilds() != builds) {
        state.SkipWithError("an unchanged poll rebuilt rows");
    }
    state.counters["rows"] = double(grid->allRows().size());
}
BENCHMARK(BM_SagaUnchangedPoll)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_SagaUnchangedPollFloor(benchmark::State& state)
{
    if (!sagaBenchService().ok()) {
        state.SkipWithError("the fake service did not start");
        return;
    }
    auto grid = sagaBenchLoadedGrid();
    for (auto _ : state) {
        QCoro::waitFor(grid->refresh(true));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SagaUnchangedPollFloor)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::ensureLoaded();
    benchmark::Initialize(&argc, argv);
    BenchResultReporter reporter("ms", [](const benchmark::BenchmarkReporter::Run& run) {
        return std::optional(run.GetAdjustedRealTime() /
                             benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3);
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
