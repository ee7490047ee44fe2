// The pending-action review list at the size of 20 loaded pages (1,000 items: comment replies
// on 120 posts, direct messages, broadcasts, decision drafts): grouping and sorting the rows,
// opening the list and painting its first frame, and scrolling it from top to bottom in steps of
// 120 pixels, each step laid out and painted (offscreen); the scroll case reports its longest
// step as "longest_frame_ms". The floor is a list view of uniform rows over the same count,
// opened and scrolled the same way.
//
// Besides the usual table, prints one "RESULT <case>_ms=<mean real time>" line per case.
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_pending_queue &&
//      QT_QPA_PLATFORM=offscreen build-bench/bench/bench_pending_queue

#include "models/pending_action_rows.h"
#include "theme/app_fonts.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "widgets/pending_action/pending_action_review_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLayout>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>

#include "bench_result_reporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kItems = 1000;
constexpr int kWidth = 900;
constexpr int kHeight = 800;
constexpr double kScrollStep = 120;

std::string benchStamp(int i)
{
    char text[32];
    std::snprintf(text, sizeof text, "2026-12-%02dT%02d:%02d:00Z", 1 + (i / 1440) % 28,
                  (i / 60) % 24, i % 60);
    return text;
}

QList<Json> benchItems()
{
    QList<Json> items;
    items.reserve(kItems);
    for (int i = 0; i < kItems; ++i) {
        const std::string id = "pa-" + std::to_string(i);
        switch (i % 5) {
        case 0:
        case 1:
        case 2:
            items.append(
                Json{{"id", id},
                     {"actionType", "COMMENT_REPLY"},
                     {"platform", "instagram"},
                     {"status", "PENDING"},
                     {"createdAt", benchStamp(i)},
                     {"payload",
                      {{"parentPostId", "post-" + std::to_string(i % 120)},
                       {"parentPostText", "Our winter collection is live, tell us your pick."},
                       {"commentText", "Love it! When does the blue one come back in stock?"},
                       {"commentAuthorName", "Customer " + std::to_string(i)},
                       {"draftText", "Thank you! Early January, we'll post the date soon."},
                       {"criticality", i % 97 == 0 ? "CRITICAL" : "NORMAL"}}}});
            break;
        case 3:
            items.append(Json{{"id", id},
                              {"actionType", "DM_REPLY"},
                              {"platform", "whatsapp"},
                              {"status", "PENDING"},
                              {"createdAt", benchStamp(i)},
                              {"payload",
                               {{"contactDisplay", "Ana"},
                                {"inboundPreview", "Are you open on Sunday?"},
                                {"draftText", "Yes, from 10 to 4."}}}});
            break;
        default:
            items.append(
                Json{{"id", id},
                     {"actionType", i % 2 ? "BROADCAST_POST" : "DECISION_DRAFT"},
                     {"status", "PENDING"},
                     {"createdAt", benchStamp(i)},
                     {"content", {{"text", "We are hiring two engineers in Lisbon."}}},
                     {"payload", {{"phase", "options"}, {"situation", "Invoice 14 is late."}}}});
            break;
        }
    }
    return items;
}

struct ListSetup {
    std::unique_ptr<PendingActionReviewList> list;
    QImage canvas{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};

    explicit ListSetup(const QList<Json>& items)
    {
        PendingActionReviewList::Inputs inputs;
        inputs.items = items;
        inputs.push = [](const QString&) {};
        inputs.openExternal = [](const QUrl&) { return true; };
        list = std::make_unique<PendingActionReviewList>(std::move(inputs));
        list->resize(kWidth, kHeight);
        list->show();
        // The list's own layout first, so the rows see the window's height.
        list->layout()->activate();
        QCoreApplication::sendPostedEvents();
        list->listView()->layoutNow();
    }

    void paint()
    {
        QPainter painter(&canvas);
        list->render(&painter);
    }
};

void BM_GroupRows(benchmark::State& state)
{
    const QList<Json> items = benchItems();
    qsizetype rows = 0;
    for (auto _ : state) {
        rows = PendingActionRows::renderRows(items).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_GroupRows)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_OpenAndFirstPaint(benchmark::State& state)
{
    const QList<Json> items = benchItems();
    int built = 0;
    for (auto _ : state) {
        ListSetup setup(items);
        setup.paint();
        built = setup.list->listView()->builtRowCount();
        benchmark::ClobberMemory();
    }
    state.counters["rows_built"] = built;
}
BENCHMARK(BM_OpenAndFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The whole list scrolled top to bottom; the counter is the longest single step.
void BM_ScrollThrough(benchmark::State& state)
{
    const QList<Json> items = benchItems();
    ListSetup setup(items);
    setup.paint();
    LazyListView* view = setup.list->listView();
    double longest = 0;
    int steps = 0;
    for (auto _ : state) {
        view->scrollToOffset(0);
        view->layoutNow();
        for (double offset = kScrollStep; offset <= view->maxScrollExtent() + kScrollStep;
             offset += kScrollStep) {
            QElapsedTimer timer;
            timer.start();
            view->scrollToOffset(offset);
            view->layoutNow();
            setup.paint();
            longest = std::max(longest, timer.nsecsElapsed() / 1e6);
            ++steps;
        }
        benchmark::ClobberMemory();
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["steps"] = steps;
}
BENCHMARK(BM_ScrollThrough)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor: uniform rows, one per item.
struct ListFloor {
    QStringListModel model;
    QListView view;
    QImage canvas{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};

    explicit ListFloor(const QList<Json>& items)
    {
        QStringList rows;
        for (const Json& item : items) {
            rows.append(PendingActionRows::idOf(item));
        }
        model.setStringList(rows);
        view.setUniformItemSizes(true);
        view.setModel(&model);
        view.resize(kWidth, kHeight);
        view.show();
    }

    void paint()
    {
        QPainter painter(&canvas);
        view.render(&painter);
    }
};

void BM_FloorOpenAndScroll(benchmark::State& state)
{
    const QList<Json> items = benchItems();
    double longest = 0;
    for (auto _ : state) {
        ListFloor floor(items);
        floor.paint();
        QScrollBar* bar = floor.view.verticalScrollBar();
        for (int value = 0; value <= bar->maximum(); value += 5) {
            QElapsedTimer timer;
            timer.start();
            bar->setValue(value);
            floor.paint();
            longest = std::max(longest, timer.nsecsElapsed() / 1e6);
        }
        benchmark::ClobberMemory();
    }
    state.counters["longest_frame_ms"] = longest;
}
BENCHMARK(BM_FloorOpenAndScroll)->Unit(benchmark::kMillisecond)->Iterations(1);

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
