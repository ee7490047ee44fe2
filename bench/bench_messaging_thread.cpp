// A direct-message thread of 1,000 messages on the messaging thread page, served by the fake
// service on its own thread (offscreen, 1200 x 900):
// - opening the page until its first painted frame (the fetch, the transcript built at its end);
// - one local reply's bubble appended at the end and painted;
// - one scroll step of 120 pixels over the whole transcript, each step painted.
// The floors, measured in the same run: the same fetch through the thread's data source without
// any view, and a list view of 1,000 rows opened, appended to and scrolled the same way.
//
// Besides the usual table, prints one "RESULT <case>_ms=<mean real time>" line per case.
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_messaging_thread &&
//      QT_QPA_PLATFORM=offscreen build-bench/bench/bench_messaging_thread

#include "bench_application.h"
#include "bench_result_reporter.h"
#include "bench_service.h"

#include "pages/messaging/conversation_messages_page.h"
#include "services/rest/pending_actions/pending_actions_for_thread_service.h"
#include "state/messaging_thread_conversation_data_source.h"
#include "theme/app_fonts.h"
#include "utils/async_errors.h"
#include "widgets/chat/transcript_view.h"
#include "widgets/conversations/conversation_view.h"

#include <QDateTime>
#include <QImage>
#include <QLayout>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace BenchMessagingThread {

using Json = nlohmann::ordered_json;

constexpr int kMessages = 1000;
constexpr int kWidth = 1200;
constexpr int kHeight = 900;
constexpr int kScrollStep = 120;
const QString kContact = QStringLiteral("15550001");

std::string textOf(int i)
{
    static const char* const kLines[] = {
        "Are you open on Sunday?",
        "Yes, from 10 to 4. The kitchen closes at 3 on Sundays, so come a little earlier if you "
        "want lunch.",
        "Can I book a table for six?",
        "Of course. Inside or on the terrace? The terrace is heated in the evening and has a "
        "view of the river, but it is a little noisier when the market is on.",
        "Thanks!"};
    return std::string(kLines[i % 5]) + " (" + std::to_string(i) + ")";
}

// The thread as the service sends it: newest first.
Json threadReply()
{
    const QDateTime start(QDate(2026, 11, 1), QTime(8, 0), Qt::UTC);
    Json messages = Json::array();
    for (int i = kMessages - 1; i >= 0; --i) {
        const bool mine = i % 2 == 1;
        messages.push_back(
            {{"id", "m" + std::to_string(i)},
             {"message", textOf(i)},
             {"created_time", start.addSecs(qint64(i) * 90).toString(Qt::ISODate).toStdString()},
             {"from",
              {{"id", mine ? "self" : kContact.toStdString()}, {"name", mine ? "Shop" : "Ana"}}}});
    }
    return {{"success", true}, {"data", {{"data", messages}}}};
}

ConversationMessagesPage::Args threadArgs()
{
    ConversationMessagesPage::Args args;
    args.conversationId = kContact;
    args.platform = QStringLiteral("whatsapp");
    args.pageId = QStringLiteral("self");
    args.name = QStringLiteral("Ana");
    return args;
}

// The page opened on the thread, until its transcript holds the 1,000 messages and is built.
std::unique_ptr<ConversationMessagesPage> openThread()
{
    auto page = std::make_unique<ConversationMessagesPage>(
        threadArgs(), ConversationMessagesPage::Environment{nullptr, true, {}});
    page->resize(kWidth, kHeight);
    page->show();
    ConversationMessagesPage* shown = page.get();
    if (!benchWaitUntil(
            [shown] {
                return shown->dataSource()->isLoaded() &&
                       shown->dataSource()->messages().size() >= kMessages;
            },
            20000)) {
        return nullptr;
    }
    page->conversationView()->syncNow();
    page->layout()->activate();
    benchSettle();
    return page;
}

void report(benchmark::State& state, const ConversationMessagesPage& page)
{
    const TranscriptView* transcript = page.conversationView()->transcript();
    state.counters["rows_built"] = transcript->builtRowCount();
    state.counters["widgets"] = transcript->widgetCount();
}

void BM_ThreadOpenToFirstPaint(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    int rows = 0;
    int widgets = 0;
    for (auto _ : state) {
        auto page = openThread();
        if (!page) {
            state.SkipWithError("the thread did not load");
            return;
        }
        benchPaint(page.get(), canvas);
        rows = page->conversationView()->transcript()->builtRowCount();
        widgets = page->conversationView()->transcript()->widgetCount();
        benchmark::ClobberMemory();
    }
    state.counters["rows_built"] = rows;
    state.counters["widgets"] = widgets;
}
BENCHMARK(BM_ThreadOpenToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// A reply the user sent: its local bubble joins the end of the open thread, which stays at its
// end, and the frame is painted.
void BM_ThreadAppendLocalBubble(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    auto page = openThread();
    if (!page) {
        state.SkipWithError("the thread did not load");
        return;
    }
    benchPaint(page.get(), canvas);
    int next = 0;
    for (auto _ : state) {
        page->dataSource()->appendOptimisticOutgoing(
            QStringLiteral("See you on Sunday, table for six at noon (%1)").arg(next++));
        page->conversationView()->syncNow();
        benchPaint(page.get(), canvas);
        benchmark::ClobberMemory();
    }
    report(state, *page);
}
BENCHMARK(BM_ThreadAppendLocalBubble)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// One step of kScrollStep pixels, end to start and round again, each step painted.
void BM_ThreadScrollStep(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    auto page = openThread();
    if (!page) {
        state.SkipWithError("the thread did not load");
        return;
    }
    QScrollBar* bar = page->conversationView()->scrollBar();
    int most = 0;
    for (auto _ : state) {
        const int to = bar->value() - kScrollStep;
        bar->setValue(to < 0 ? bar->maximum() : to);
        benchPaint(page.get(), canvas);
        most = std::max(most, page->conversationView()->transcript()->widgetCount());
        benchmark::ClobberMemory();
    }
    state.counters["most_widgets"] = most;
    state.counters["content_px"] = page->conversationView()->transcript()->contentHeight();
}
BENCHMARK(BM_ThreadScrollStep)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Floor of the open: the same fetch and mapping through the thread's data source, no view.
void BM_FloorThreadFetch(benchmark::State& state)
{
    PendingActionsForThreadService drafts(QStringLiteral("WHATSAPP"), kContact);
    for (auto _ : state) {
        MessagingThreadConversationDataSource source(kContact, std::nullopt, QStringLiteral("self"),
                                                     &drafts, QStringLiteral("whatsapp"));
        AsyncErrors::detach(source.refresh());
        if (!benchWaitUntil([&source] { return source.isLoaded(); }, 20000) ||
            source.messages().size() < kMessages) {
            state.SkipWithError("the thread did not load");
            return;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorThreadFetch)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The floor of the view: a list view of uniform rows, one per message, in the same window.
struct ListFloor {
    QStringListModel model;
    QListView view;
    QImage canvas{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};

    ListFloor()
    {
        QStringList rows;
        rows.reserve(kMessages);
        for (int i = 0; i < kMessages; ++i) {
            rows.append(QString::fromStdString(textOf(i)));
        }
        model.setStringList(rows);
        view.setUniformItemSizes(true);
        view.setModel(&model);
        view.resize(kWidth, kHeight);
        view.show();
        view.scrollToBottom();
    }
};

void BM_FloorListOpen(benchmark::State& state)
{
    for (auto _ : state) {
        ListFloor floor;
        benchSettle();
        benchPaint(&floor.view, floor.canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorListOpen)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_FloorListAppend(benchmark::State& state)
{
    ListFloor floor;
    benchPaint(&floor.view, floor.canvas);
    int next = 0;
    for (auto _ : state) {
        const int row = floor.model.rowCount();
        floor.model.insertRows(row, 1);
        floor.model.setData(
            floor.model.index(row),
            QStringLiteral("See you on Sunday, table for six at noon (%1)").arg(next++));
        floor.view.scrollToBottom();
        benchPaint(&floor.view, floor.canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorListAppend)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_FloorListScrollStep(benchmark::State& state)
{
    ListFloor floor;
    benchSettle();
    QScrollBar* bar = floor.view.verticalScrollBar();
    // The list scrolls by rows; a step of as many rows as the thread's step covers pixels.
    const int rowHeight = std::max(1, floor.view.sizeHintForRow(0));
    const int step = std::max(1, kScrollStep / rowHeight);
    for (auto _ : state) {
        const int to = bar->value() - step;
        bar->setValue(to < 0 ? bar->maximum() : to);
        benchPaint(&floor.view, floor.canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorListScrollStep)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace BenchMessagingThread

int main(int argc, char** argv)
{
    using namespace BenchMessagingThread;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    AppFonts::ensureLoaded();
    BenchService service;
    if (!service.ok()) {
        std::fputs("bench_messaging_thread: the fake service did not start\n", stderr);
        return 1;
    }
    const Json thread = threadReply();
    service.script([&thread](FakeService& fake) {
        fake.on("GET",
                QStringLiteral("/whatsapp/messaging/conversations/") + kContact +
                    QStringLiteral("/messages"),
                FakeService::Reply::json(thread));
        fake.on("GET", QStringLiteral("/pending-actions"),
                FakeService::Reply::json(
                    {{"status", "success"}, {"data", {{"items", Json::array()}}}}));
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
