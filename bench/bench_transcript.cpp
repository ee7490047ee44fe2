// The transcript at scale: opening a 2,000- and a 10,000-message conversation and showing its
// first frame, appending one message, jumping from the top to the bottom, one scroll step over
// the whole transcript (built, laid out and painted, offscreen), and one streamed token into the
// last reply of the 10,000-message transcript at 1,000 and at 20,000 characters. Each case also
// reports how many widgets exist under the transcript, the measure that keeps scrolling flat.
// The floor of the 10,000-message cases is a list view of uniform rows over the same count,
// opened, appended to and jumped through the same way.
//
// Besides the usual table, prints one "RESULT <case>_ms=<mean real time>" line per case.
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_transcript &&
//      QT_QPA_PLATFORM=offscreen build-bench/bench/bench_transcript

#include "models/message.h"
#include "state/chat/chat_controller.h"
#include "theme/app_fonts.h"
#include "widgets/chat/transcript_view.h"

#include <QApplication>
#include <QImage>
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

constexpr int kMessages = 2000;
constexpr int kLargeMessages = 10000;
constexpr int kWidth = 900;
constexpr int kHeight = 800;
constexpr int kScrollStep = 120;

QString replyOf(int i, int chars)
{
    QString text = QStringLiteral("## Update %1\n\n").arg(i);
    while (text.size() < chars) {
        text += QStringLiteral(
            "The lunch menu carried most of the growth, with **weekday covers** up again and "
            "the `Riverside` site the only one shrinking.\n\n- Move the tasting menu\n- Brief "
            "the team on the rota\n\n");
    }
    return text.left(chars);
}

Message messageAt(int i, QString content, Status status = Status::Active)
{
    Message::Fields fields;
    fields.id = QStringLiteral("m%1").arg(i);
    fields.direction = i % 2 == 0 ? MessageDirection::Outbound : MessageDirection::Inbound;
    fields.content = std::move(content);
    fields.status = status;
    return Message(std::move(fields));
}

QList<Message> conversation(int count)
{
    QList<Message> messages;
    messages.reserve(count);
    for (int i = 0; i < count; ++i) {
        messages.append(messageAt(i, i % 2 == 0 ? QStringLiteral("What changed at site %1?").arg(i)
                                                : replyOf(i, 300 + (i * 37) % 900)));
    }
    return messages;
}

struct Setup {
    ChatController service;
    std::unique_ptr<TranscriptView> view;
    QImage canvas{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};

    explicit Setup(QList<Message> messages)
    {
        service.setTranscript(std::move(messages));
        view = std::make_unique<TranscriptView>(&service);
        view->resize(kWidth, kHeight);
        view->show();
        view->syncNow();
    }

    void paint()
    {
        QPainter painter(&canvas);
        view->render(&painter);
    }
};

void report(benchmark::State& state, const TranscriptView& view)
{
    state.counters["rows_built"] = view.builtRowCount();
    state.counters["widgets"] = view.widgetCount();
}

// Opening: the service's transcript arrives, the view builds what the last screen shows and
// paints it.
void BM_OpenAndFirstFrame(benchmark::State& state)
{
    const QList<Message> messages = conversation(int(state.range(0)));
    int rows = 0;
    int widgets = 0;
    for (auto _ : state) {
        Setup setup(messages);
        setup.paint();
        rows = setup.view->builtRowCount();
        widgets = setup.view->widgetCount();
        benchmark::ClobberMemory();
    }
    state.counters["rows_built"] = rows;
    state.counters["widgets"] = widgets;
}
BENCHMARK(BM_OpenAndFirstFrame)
    ->Arg(kMessages)
    ->Arg(kLargeMessages)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// One more message arrives at the end of the open transcript, which stays at its end: the view
// builds the new row, lays it out and paints.
void BM_AppendOne(benchmark::State& state)
{
    QList<Message> messages = conversation(int(state.range(0)));
    Setup setup(messages);
    setup.paint();
    int next = int(messages.size());
    for (auto _ : state) {
        messages.append(messageAt(next, next % 2 == 0 ? QStringLiteral("And the week after?")
                                                      : replyOf(next, 600)));
        ++next;
        setup.service.setTranscript(messages);
        setup.view->syncNow();
        setup.paint();
        benchmark::ClobberMemory();
    }
    report(state, *setup.view);
}
BENCHMARK(BM_AppendOne)->Arg(kLargeMessages)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// From the first message to the last in one jump, painted.
void BM_JumpToEnd(benchmark::State& state)
{
    Setup setup(conversation(int(state.range(0))));
    QScrollBar* bar = setup.view->verticalScrollBar();
    for (auto _ : state) {
        state.PauseTiming();
        bar->setValue(0);
        setup.paint();
        state.ResumeTiming();
        setup.view->scrollToEnd();
        setup.paint();
        benchmark::ClobberMemory();
    }
    report(state, *setup.view);
}
BENCHMARK(BM_JumpToEnd)->Arg(kLargeMessages)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor: a list view of uniform rows, one per message, in the same window.
struct ListFloor {
    QStringListModel model;
    QListView view;
    QImage canvas{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};

    explicit ListFloor(const QList<Message>& messages)
    {
        QStringList rows;
        rows.reserve(messages.size());
        for (const Message& message : messages) {
            rows.append(message.content());
        }
        model.setStringList(rows);
        view.setUniformItemSizes(true);
        view.setModel(&model);
        view.resize(kWidth, kHeight);
        view.show();
        view.scrollToBottom();
    }

    void paint()
    {
        QPainter painter(&canvas);
        view.render(&painter);
    }
};

void BM_FloorListOpen(benchmark::State& state)
{
    const QList<Message> messages = conversation(int(state.range(0)));
    for (auto _ : state) {
        ListFloor floor(messages);
        floor.paint();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorListOpen)->Arg(kLargeMessages)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FloorListAppend(benchmark::State& state)
{
    ListFloor floor(conversation(int(state.range(0))));
    floor.paint();
    int next = int(state.range(0));
    for (auto _ : state) {
        const int row = floor.model.rowCount();
        floor.model.insertRows(row, 1);
        floor.model.setData(floor.model.index(row), next % 2 == 0
                                                        ? QStringLiteral("And the week after?")
                                                        : replyOf(next, 600));
        ++next;
        floor.view.scrollToBottom();
        floor.paint();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorListAppend)->Arg(kLargeMessages)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FloorListJumpToEnd(benchmark::State& state)
{
    ListFloor floor(conversation(int(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        floor.view.scrollToTop();
        floor.paint();
        state.ResumeTiming();
        floor.view.scrollToBottom();
        floor.paint();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorListJumpToEnd)->Arg(kLargeMessages)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One scroll step of kScrollStep pixels, end to start and round again, each step painted.
void BM_ScrollStep(benchmark::State& state)
{
    Setup setup(conversation(kMessages));
    QScrollBar* bar = setup.view->verticalScrollBar();
    int most = 0;
    int mostWidgets = 0;
    for (auto _ : state) {
        const int next = bar->value() - kScrollStep;
        bar->setValue(next < 0 ? bar->maximum() : next);
        setup.paint();
        most = std::max(most, setup.view->builtRowCount());
        mostWidgets = std::max(mostWidgets, setup.view->widgetCount());
        benchmark::ClobberMemory();
    }
    state.counters["most_rows_built"] = most;
    state.counters["most_widgets"] = mostWidgets;
    state.counters["content_px"] = setup.view->contentHeight();
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// One streamed token into the last reply of a 10,000-message transcript, pinned to the end: the
// service hands over a new transcript copy, the view updates that row in place, lays it out and
// paints.
void BM_StreamedToken(benchmark::State& state)
{
    const int chars = int(state.range(0));
    QList<Message> messages = conversation(kLargeMessages);
    const QString full = replyOf(kLargeMessages + 1, chars + 4000);
    int length = chars;
    messages.append(messageAt(kLargeMessages + 1, full.left(length), Status::Pending));
    Setup setup(messages);
    setup.paint();
    for (auto _ : state) {
        length += 6;
        if (length > chars + 4000) {
            length = chars;
        }
        messages.last() = messageAt(kLargeMessages + 1, full.left(length), Status::Pending);
        setup.service.setTranscript(messages);
        setup.view->syncNow();
        setup.paint();
        benchmark::ClobberMemory();
    }
    report(state, *setup.view);
    state.counters["row_builds"] = setup.view->rowBuilds();
}
BENCHMARK(BM_StreamedToken)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
