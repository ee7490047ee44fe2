// The updates feed through 10 pages of 30 rows with thumbnails (300 rows): the page opened and
// every page requested as the previous one arrived, from the first request to the list painted;
// and scrolling through the 300 rows, 96 pixels a step, each step painted. The floor asks the
// same service for the same 10 pages, reads their JSON and appends one line per update to a plain
// list view, which it paints.
//
// Besides the usual table, prints one "RESULT <case>_ms=<mean real time>" line per case and, for
// the scrolling case, "RESULT <case>_p99_ms=<99th percentile frame>".
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_updates_feed &&
//      QT_QPA_PLATFORM=offscreen build-bench/bench/bench_updates_feed

#include "bench_application.h"
#include "bench_result_reporter.h"
#include "bench_service.h"

#include "pages/updates/updates_page.h"
#include "state/updates/updates_feed_controller.h"
#include "theme/app_fonts.h"
#include "theme/ui/pagination/lazy_list_view.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QStringListModel>
#include <QUrlQuery>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kPages = 10;
constexpr int kPageSize = 30;
constexpr int kWidth = 1200;
constexpr int kHeight = 900;

QByteArray feedThumbnail(int n)
{
    QImage image(320, 180, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 37) % 360, 90, 200));
    QPainter painter(&image);
    painter.fillRect(40, 40, 120, 60, QColor::fromHsv((n * 71) % 360, 120, 120));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Json feedPage(int page, const QString& baseUrl)
{
    static const char* kTypes[] = {"news", "tweet", "youtube", "reddit", "linkedin"};
    Json items = Json::array();
    if (page < kPages) {
        for (int i = 0; i < kPageSize; ++i) {
            const int n = page * kPageSize + i;
            const std::string id = "up-" + std::to_string(n);
            items.push_back(
                {{"id", id},
                 {"title", "Council moves the budget vote, report " + std::to_string(n)},
                 {"story", "The council said on Friday that the vote on the harbour budget would "
                           "move to Thursday, after the housing motion."},
                 {"contentType", kTypes[n % 5]},
                 {"source", "Harbour Gazette"},
                 {"url", "https://example.com/" + id},
                 {"imageUrl",
                  (baseUrl + QStringLiteral("/thumb/%1.png").arg(n % 40)).toStdString()},
                 {"relevanceScore", 6.0 + (n % 4)},
                 {"relevanceReason", "Your opponent is named."},
                 {"developmentCount", n % 3},
                 {"publishedAt", "2026-12-19T08:30:00Z"}});
        }
    }
    return {{"data", items}, {"hasNextPage", page + 1 < kPages}};
}

std::unique_ptr<UpdatesPage> feedOpenPage()
{
    auto page = std::make_unique<UpdatesPage>(
        UpdatesPage::Environment{.controller = std::make_unique<UpdatesFeedController>()});
    page->resize(kWidth, kHeight);
    page->show();
    UpdatesFeedController& feed = page->controller();
    for (int pages = 1; pages <= kPages; ++pages) {
        if (!benchWaitUntil(
                [&feed, pages] {
                    return !feed.isLoading() && !feed.isLoadingMore() &&
                           feed.updates().size() >= pages * kPageSize;
                },
                10000)) {
            return nullptr;
        }
        if (pages < kPages) {
            auto more = feed.loadMore();
            Q_UNUSED(more);
        }
    }
    benchSettle();
    return page;
}

void BM_UpdatesFeedOpen(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        std::unique_ptr<UpdatesPage> page = feedOpenPage();
        if (!page) {
            state.SkipWithError("the feed did not load");
            return;
        }
        benchPaint(page.get(), canvas);
        benchmark::ClobberMemory();
        state.PauseTiming();
        page.reset();
        benchSettle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UpdatesFeedOpen)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The floor: the same 10 pages fetched and read, one line per update in a plain list view.
void BM_UpdatesFeedFloor(benchmark::State& state, const QString& baseUrl)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QNetworkAccessManager network;
    for (auto _ : state) {
        QStringListModel model;
        QListView view;
        view.setModel(&model);
        view.resize(kWidth, kHeight);
        view.show();
        for (int page = 0; page < kPages; ++page) {
            QUrl url(baseUrl + QStringLiteral("/content/all"));
            url.setQuery(QStringLiteral("page=%1").arg(page));
            QNetworkReply* reply = network.get(QNetworkRequest(url));
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
            const Json body = Json::parse(reply->readAll().toStdString(), nullptr, false);
            reply->deleteLater();
            const int row = model.rowCount();
            const Json& items = body["data"];
            model.insertRows(row, int(items.size()));
            int i = row;
            for (const Json& item : items) {
                model.setData(model.index(i++),
                              QString::fromStdString(item.value("title", std::string())) +
                                  QStringLiteral(" · Harbour Gazette"));
            }
        }
        benchSettle();
        benchPaint(&view, canvas);
        benchmark::ClobberMemory();
    }
}

std::vector<double>& feedScrollFrames()
{
    static std::vector<double> frames;
    return frames;
}

void BM_UpdatesFeedScrollFrame(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    std::unique_ptr<UpdatesPage> page = feedOpenPage();
    LazyListView* rows = page ? page->list() : nullptr;
    if (!rows) {
        state.SkipWithError("the feed did not load");
        return;
    }
    rows->layoutNow();
    double offset = 0;
    QElapsedTimer frame;
    for (auto _ : state) {
        frame.start();
        offset += 96;
        if (offset > rows->maxScrollExtent()) {
            offset = 0;
        }
        rows->scrollToOffset(offset);
        benchSettle();
        benchPaint(page.get(), canvas);
        benchmark::ClobberMemory();
        feedScrollFrames().push_back(double(frame.nsecsElapsed()) / 1e6);
    }
}
BENCHMARK(BM_UpdatesFeedScrollFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    AppFonts::ensureLoaded();
    BenchService service;
    if (!service.ok()) {
        std::fputs("bench_updates_feed: the fake service did not start\n", stderr);
        return 1;
    }
    const QString baseUrl = service.baseUrl();
    QList<QByteArray> thumbnails;
    for (int i = 0; i < 40; ++i) {
        thumbnails.append(feedThumbnail(i));
    }
    service.script([baseUrl, thumbnails](FakeService& fake) {
        fake.on("GET", QStringLiteral("/content/all"),
                [baseUrl](const FakeService::RecordedRequest& request) {
                    const int page = request.query.queryItemValue(QStringLiteral("page")).toInt();
                    return FakeService::Reply::json(feedPage(page, baseUrl));
                });
        for (int i = 0; i < thumbnails.size(); ++i) {
            fake.on("GET", QStringLiteral("/thumb/%1.png").arg(i),
                    FakeService::Reply::bytes(thumbnails.at(i), 200, "image/png"));
        }
    });
    benchmark::RegisterBenchmark(
        "BM_UpdatesFeedFloor",
        [baseUrl](benchmark::State& state) { BM_UpdatesFeedFloor(state, baseUrl); })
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
    if (!feedScrollFrames().empty()) {
        benchResult("bm_updatesfeedscrollframe_p99_ms", benchQuantile(feedScrollFrames(), 0.99));
    }
    return 0;
}
