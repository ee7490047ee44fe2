// The broadcast list with 50 pages of 20 sagas appended (1,000 cards): one more page appended,
// from the request for it to the list painted, and scrolling through the list, 96 pixels a step,
// each step painted. The floor asks the same service for the same page, reads its JSON and
// appends one line per saga to a plain list view, which it scrolls to the end and paints.
//
// Besides the usual table, prints one "RESULT <case>_ms=<mean real time>" line per case and, for
// the scrolling case, "RESULT <case>_p99_ms=<99th percentile frame>".
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_broadcast_activity &&
//      QT_QPA_PLATFORM=offscreen build-bench/bench/bench_broadcast_activity

#include "bench_application.h"
#include "bench_result_reporter.h"
#include "bench_service.h"

#include "pages/scheduled/broadcast_pages.h"
#include "state/scheduled/broadcast_controllers.h"
#include "theme/app_fonts.h"
#include "theme/ui/pagination/lazy_list_view.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringListModel>
#include <QUrlQuery>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kStartPages = 50;
constexpr int kPageSize = 20;
constexpr int kWidth = 1200;
constexpr int kHeight = 900;

Json benchSagaPage(int page)
{
    static const char* kStatuses[] = {"COMPLETED", "IN_PROGRESS", "FAILED"};
    Json items = Json::array();
    for (int i = 0; i < kPageSize; ++i) {
        const int n = page * kPageSize + i;
        items.push_back({{"sagaId", "saga-" + std::to_string(n)},
                         {"conversationTitle", "Open day invitations, round " + std::to_string(n)},
                         {"invokingUser", {{"name", "Sam Rivera"}}},
                         {"status", kStatuses[n % 3]},
                         {"totalPosts", 40},
                         {"completedPosts", 30},
                         {"successfulPosts", 28},
                         {"failedPosts", n % 3 == 2 ? 2 : 0},
                         {"pendingApprovalPosts", n % 3 == 1 ? 10 : 0},
                         {"createdAt", "2026-11-02T09:30:00Z"}});
    }
    // Always one more page: the list keeps growing for as long as the case runs.
    return {{"status", "success"},
            {"data", {{"items", items}, {"pagination", {{"totalPages", 1000000}}}}}};
}

std::unique_ptr<BroadcastActivityPage> benchOpenPage()
{
    BroadcastActivityPage::Environment environment;
    environment.controller =
        std::make_unique<BroadcastActivityController>(BroadcastActivityController::Inputs{});
    auto page = std::make_unique<BroadcastActivityPage>(std::move(environment));
    page->resize(kWidth, kHeight);
    page->show();
    for (int pages = 1; pages <= kStartPages; ++pages) {
        if (!benchWaitUntil(
                [&page, pages] {
                    return page->list() && page->controller().sagas().size() >= pages * kPageSize;
                },
                10000)) {
            return nullptr;
        }
        if (pages < kStartPages) {
            page->controller().loadMore();
        }
    }
    benchSettle();
    return page;
}

void BM_BroadcastAppendPage(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    std::unique_ptr<BroadcastActivityPage> page = benchOpenPage();
    if (!page) {
        state.SkipWithError("the list did not load");
        return;
    }
    LazyListView* rows = page->list();
    for (auto _ : state) {
        const qsizetype before = page->controller().sagas().size();
        page->controller().loadMore();
        if (!benchWaitUntil([&page, before] { return page->controller().sagas().size() > before; },
                            10000)) {
            state.SkipWithError("a page did not arrive");
            return;
        }
        rows->layoutNow();
        rows->scrollToOffset(rows->maxScrollExtent());
        benchSettle();
        benchPaint(page.get(), canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BroadcastAppendPage)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The floor: the same page fetched and read, one line per saga appended to a plain list view.
void BM_BroadcastAppendFloor(benchmark::State& state, const QString& baseUrl)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QStringList lines;
    for (int i = 0; i < kStartPages * kPageSize; ++i) {
        lines.append(
            QStringLiteral("Open day invitations, round %1 · Sam Rivera · 40 posts").arg(i));
    }
    QStringListModel model(lines);
    QListView view;
    view.setModel(&model);
    view.resize(kWidth, kHeight);
    view.show();
    benchSettle();
    QNetworkAccessManager network;
    int page = kStartPages + 1;
    for (auto _ : state) {
        QUrl url(baseUrl + QStringLiteral("/broadcast/activity"));
        url.setQuery(QStringLiteral("page=%1&limit=20").arg(page++));
        QNetworkReply* reply = network.get(QNetworkRequest(url));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const Json body = Json::parse(reply->readAll().toStdString(), nullptr, false);
        reply->deleteLater();
        const int row = model.rowCount();
        const Json& items = body["data"]["items"];
        model.insertRows(row, int(items.size()));
        int i = row;
        for (const Json& item : items) {
            model.setData(model.index(i++),
                          QString::fromStdString(item.value("conversationTitle", std::string())) +
                              QStringLiteral(" · Sam Rivera · 40 posts"));
        }
        view.scrollToBottom();
        benchSettle();
        benchPaint(&view, canvas);
        benchmark::ClobberMemory();
    }
}

std::vector<double>& benchScrollFrames()
{
    static std::vector<double> frames;
    return frames;
}

void BM_BroadcastScrollFrame(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    std::unique_ptr<BroadcastActivityPage> page = benchOpenPage();
    if (!page) {
        state.SkipWithError("the list did not load");
        return;
    }
    LazyListView* rows = page->list();
    // Scroll within the first 49 pages: the trailing row (and its next page) stays out of view.
    const double end = rows->maxScrollExtent() - 2 * kHeight;
    double offset = 0;
    QElapsedTimer frame;
    for (auto _ : state) {
        frame.start();
        offset += 96;
        if (offset > end) {
            offset = 0;
        }
        rows->scrollToOffset(offset);
        benchSettle();
        benchPaint(page.get(), canvas);
        benchmark::ClobberMemory();
        benchScrollFrames().push_back(double(frame.nsecsElapsed()) / 1e6);
    }
}
BENCHMARK(BM_BroadcastScrollFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    AppFonts::ensureLoaded();
    BenchService service;
    if (!service.ok()) {
        std::fputs("bench_broadcast_activity: the fake service did not start\n", stderr);
        return 1;
    }
    service.script([](FakeService& fake) {
        fake.on("GET", QStringLiteral("/broadcast/activity"),
                [](const FakeService::RecordedRequest& request) {
                    const int page = request.query.queryItemValue(QStringLiteral("page")).toInt();
                    return FakeService::Reply::json(benchSagaPage(page));
                });
    });
    const QString baseUrl = service.baseUrl();
    benchmark::RegisterBenchmark(
        "BM_BroadcastAppendFloor",
        [baseUrl](benchmark::State& state) { BM_BroadcastAppendFloor(state, baseUrl); })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0)
        ->UseRealTime();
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
        std::printf("RESULT bm_broadcastscrollframe_p99_ms=%.3f\n", p99);
    }
    return 0;
}
