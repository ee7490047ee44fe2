// The goals page over 200 goals and 1,500 strategies (the goals in pages of 25 and the three
// strategy status lists served by the fake service on its own thread): opening it and painting
// its first loaded frame (first page of goals and every strategy placed under its goals), and
// scrolling through all 200 loaded goal cards, 96 pixels a step, each step painted; beside them,
// what the open spends on the strategies alone (fetched, read and placed under their goals). The
// floor is the same four replies fetched with a plain network access manager and read, plus a
// plain list view of the same 200 goal names, opened and painted.
//
// Besides the usual table, prints one "RESULT <case>_ms=<mean real time>" line per case and, for
// the scrolling case, "RESULT <case>_p99_ms=<99th percentile frame>".
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_goals_page &&
//      QT_QPA_PLATFORM=offscreen build-bench/bench/bench_goals_page

#include "bench_application.h"
#include "bench_result_reporter.h"
#include "bench_service.h"

#include "pages/goals/goals_page.h"
#include "state/goals/goals_list_controller.h"
#include "state/strategies/strategy_session_launcher.h"
#include "theme/app_fonts.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "widgets/goals/goal_card.h"
#include "widgets/pagination/paginated_list_view.h"

#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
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

constexpr int kGoals = 200;
constexpr int kActive = 1000;
constexpr int kPaused = 200;
constexpr int kPending = 300;
constexpr int kWidth = 1200;
constexpr int kHeight = 900;

std::string goalsBenchName(int i)
{
    return "Grow repeat orders in branch " + std::to_string(i);
}

Json goalsBenchGoal(int i)
{
    static const char* kStatuses[] = {"ACTIVE", "on_pace", "off_pace", "PENDING"};
    return {{"id", "g-" + std::to_string(i)},
            {"name", goalsBenchName(i)},
            {"status", kStatuses[i % 4]},
            {"anchorSubjectName", "Branch " + std::to_string(i)},
            {"metricName", "Orders"},
            {"metricUnit", "orders/week"},
            {"targetValue", 100 + i},
            {"horizonKind", "window"},
            {"horizonStart", "2026-10-01T00:00:00Z"},
            {"horizonEnd", "2026-12-31T00:00:00Z"}};
}

// Strategy `i` of a list serves one to three goals.
Json goalsBenchStrategies(const char* status, int count, int offset)
{
    Json rows = Json::array();
    for (int i = 0; i < count; ++i) {
        const int n = offset + i;
        Json goalIds = Json::array();
        for (int k = 0; k <= n % 3; ++k) {
            goalIds.push_back("g-" + std::to_string((n * 7 + k * 13) % kGoals));
        }
        Json row = {{"id", "s-" + std::to_string(n)},
                    {"name", "Weekly offer to lapsed customers " + std::to_string(n)},
                    {"status", status},
                    {"goalIds", std::move(goalIds)},
                    {"lastReviewedAt", "2026-12-18T09:00:00Z"},
                    {"lastReviewVerdict", n % 2 ? "ON_TRACK" : "OFF_PACE"}};
        if (std::string(status) == "PENDING") {
            row["proposedAt"] = "2026-12-17T10:00:00Z";
        }
        rows.push_back(std::move(row));
    }
    return {{"status", "success"}, {"data", std::move(rows)}};
}

Json goalsBenchPage(int page, int limit)
{
    Json items = Json::array();
    const int from = (page - 1) * limit;
    for (int i = from; i < std::min(kGoals, from + limit); ++i) {
        items.push_back(goalsBenchGoal(i));
    }
    const int pages = (kGoals + limit - 1) / limit;
    return {{"status", "success"},
            {"data",
             {{"items", std::move(items)},
              {"pagination",
               {{"page", page},
                {"limit", limit},
                {"total", kGoals},
                {"totalPages", pages},
                {"hasNext", page < pages},
                {"hasPrevious", page > 1}}}}}};
}

std::unique_ptr<GoalsPage> goalsBenchOpen()
{
    GoalsPage::Environment environment;
    environment.controller = std::make_unique<GoalsListController>(GoalsListController::Inputs{});
    environment.launcher = std::make_unique<StrategySessionLauncher>(
        StrategySessionLauncher::Inputs{.push = [](const QString&) {}});
    environment.push = [](const QString&) {};
    auto page = std::make_unique<GoalsPage>(std::move(environment));
    page->resize(kWidth, kHeight);
    page->show();
    GoalsPage* raw = page.get();
    const bool loaded = benchWaitUntilPrompt(
        [raw] {
            return raw->controller().loadedGoals().size() >= 25 &&
                   !raw->controller().runningOf(QStringLiteral("g-0")).isEmpty() &&
                   raw->findChild<GoalStrategyList*>() != nullptr;
        },
        10000);
    if (!loaded) {
        return nullptr;
    }
    benchSettle();
    return page;
}

std::vector<double>& goalsBenchFrames()
{
    static std::vector<double> frames;
    return frames;
}

void BM_GoalsOpenToFirstPaint(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        std::unique_ptr<GoalsPage> page = goalsBenchOpen();
        if (!page) {
            state.SkipWithError("the goals did not load");
            return;
        }
        benchPaint(page.get(), canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GoalsOpenToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_GoalsScrollFrame(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    std::unique_ptr<GoalsPage> page = goalsBenchOpen();
    if (!page) {
        state.SkipWithError("the goals did not load");
        return;
    }
    LazyListView* rows = page->list()->list();
    // Every page of goals loaded first: the frames measure scrolling, not fetching.
    GoalsPage* raw = page.get();
    const bool all = benchWaitUntil(
        [raw, rows] {
            rows->scrollToOffset(1e9);
            return raw->controller().loadedGoals().size() == kGoals;
        },
        20000);
    if (!all) {
        state.SkipWithError("not every page of goals loaded");
        return;
    }
    rows->scrollToOffset(0);
    benchSettle();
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
        goalsBenchFrames().push_back(double(frame.nsecsElapsed()) / 1e6);
    }
}
BENCHMARK(BM_GoalsScrollFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

QCoro::Task<void> goalsBenchLoad(GoalsListController* controller, bool* done)
{
    auto running = controller->loadStrategies();
    co_await std::move(running);
    *done = true;
}

// What the open spends on data alone: the three strategy lists fetched, read and placed under
// their goals, without a page.
void BM_GoalsStrategiesLoaded(benchmark::State& state)
{
    GoalsListController controller({});
    for (auto _ : state) {
        bool done = false;
        auto loading = goalsBenchLoad(&controller, &done);
        if (!benchWaitUntilPrompt([&done] { return done; }, 10000)) {
            state.SkipWithError("the strategies did not load");
            return;
        }
        benchmark::DoNotOptimize(controller.runningOf(QStringLiteral("g-0")));
    }
}
BENCHMARK(BM_GoalsStrategiesLoaded)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// The fake service's address, for the floor's plain requests.
QString& goalsBenchBaseUrl()
{
    static QString url;
    return url;
}

// The floor's fetch: the four replies the open waits for (the first page of goals and the three
// strategy lists), asked for together with a plain network access manager and read whole.
void BM_GoalsFloorFetch(benchmark::State& state)
{
    QNetworkAccessManager network;
    const auto get = [&network](const QString& path, const QString& query) {
        QUrl url(goalsBenchBaseUrl() + path);
        url.setQuery(query);
        return network.get(QNetworkRequest(url));
    };
    const QString goalsQuery =
        QStringLiteral("page=1&limit=%1").arg(GoalsListController::kPageSize);
    for (auto _ : state) {
        const QList<QNetworkReply*> replies{
            get(QStringLiteral("/goals"), goalsQuery),
            get(QStringLiteral("/strategies"), QStringLiteral("status=ACTIVE&limit=500")),
            get(QStringLiteral("/strategies"), QStringLiteral("status=PAUSED&limit=500")),
            get(QStringLiteral("/strategies"), QStringLiteral("status=PENDING&limit=500"))};
        if (!benchReadWhole(replies, benchWaitUntilPrompt)) {
            state.SkipWithError("the replies did not come");
            return;
        }
    }
}
BENCHMARK(BM_GoalsFloorFetch)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// The floor: a list view of the goal names, opened and painted.
void BM_GoalsFloorListView(benchmark::State& state)
{
    QStringList names;
    for (int i = 0; i < kGoals; ++i) {
        names.append(QString::fromStdString(goalsBenchName(i)));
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
BENCHMARK(BM_GoalsFloorListView)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    AppFonts::ensureLoaded();
    BenchService service;
    if (!service.ok()) {
        std::fputs("bench_goals_page: the fake service did not start\n", stderr);
        return 1;
    }
    goalsBenchBaseUrl() = service.baseUrl();
    // Written once: the service's own writing is not what is measured.
    const auto written = [](const Json& body) {
        return FakeService::Reply::bytes(QByteArray::fromStdString(body.dump()), 200,
                                         "application/json");
    };
    const FakeService::Reply active = written(goalsBenchStrategies("ACTIVE", kActive, 0));
    const FakeService::Reply paused = written(goalsBenchStrategies("PAUSED", kPaused, kActive));
    const FakeService::Reply pending =
        written(goalsBenchStrategies("PENDING", kPending, kActive + kPaused));
    service.script([&active, &paused, &pending](FakeService& fake) {
        fake.on("GET", QStringLiteral("/goals"), [](const FakeService::RecordedRequest& request) {
            const int page =
                std::max(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
            const int limit =
                std::max(1, request.query.queryItemValue(QStringLiteral("limit")).toInt());
            return FakeService::Reply::json(goalsBenchPage(page, limit));
        });
        fake.on("GET", QStringLiteral("/strategies"),
                [active, paused, pending](const FakeService::RecordedRequest& request) {
                    const QString status = request.query.queryItemValue(QStringLiteral("status"));
                    return status == QStringLiteral("ACTIVE")   ? active
                           : status == QStringLiteral("PAUSED") ? paused
                                                                : pending;
                });
    });
    benchmark::Initialize(&argc, argv);
    BenchResultReporter reporter("ms", [](const benchmark::BenchmarkReporter::Run& run) {
        return std::optional(run.GetAdjustedRealTime() /
                             benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3);
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::vector<double> frames = goalsBenchFrames();
    if (!frames.empty()) {
        std::sort(frames.begin(), frames.end());
        const double p99 = frames.at(std::min(frames.size() - 1, frames.size() * 99 / 100));
        std::printf("RESULT bm_goalsscrollframe_p99_ms=%.3f\n", p99);
    }
    return 0;
}
