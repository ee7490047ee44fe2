// The cost of re-rendering a streamed reply: each token batch hands the growing text to the
// markdown renderer again, which splits it, parses it, rebuilds what changed, lays it out for
// the transcript's width and paints it. Measured near the end of a 20,000-character reply,
// the case that has to stay well under a frame (16 ms). The reply is generated here, the same
// on every run.
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_markdown_render &&
//      QT_QPA_PLATFORM=offscreen build-bench/bench/bench_markdown_render

#include "theme/app_fonts.h"
#include "widgets/unified_markdown_widget.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kReplyChars = 20000;
constexpr int kBatchChars = 48;
constexpr int kWidth = 720;
constexpr int kViewport = 800;

// A reply in the agent's usual shape: headings, paragraphs, lists, a table and code.
QString makeReply()
{
    QString text;
    int section = 0;
    while (text.size() < kReplyChars) {
        ++section;
        text += QStringLiteral("## Section %1: what changed this week\n\n").arg(section);
        text += QStringLiteral(
            "The lunch menu carried most of the growth, with **weekday covers** up again and "
            "the `Riverside` site the only one shrinking. Staffing held steady, and the new "
            "rota cut overtime by a fifth without longer waits at the pass.\n\n");
        text += QStringLiteral("1. Move the tasting menu to Thursdays\n2. Brief the team on "
                               "the rota\n   - share the draft first\n3. Review on Monday\n\n");
        if (section % 3 == 0) {
            text += QStringLiteral("| Site | Covers | Change |\n|:--|--:|--:|\n| Harbour | 1,240 "
                                   "| +12% |\n| Old Town | 980 | +4% |\n| Riverside | 655 | -3% "
                                   "|\n\n");
        }
        if (section % 4 == 0) {
            text += QStringLiteral("```python\ndef per_seat(covers, seats):\n    return round("
                                   "covers / max(seats, 1), 2)\n```\n\n");
        }
        if (section % 5 == 0) {
            text += QStringLiteral("**Why This Matters**: rent per seat is highest where covers "
                                   "fall.\n\n");
        }
    }
    return text.left(kReplyChars);
}

const QString& reply()
{
    static const QString text = makeReply();
    return text;
}

// Lays the reply out for the transcript's width and paints what a window shows of it: its
// last kViewport pixels, where the stream grows.
void render(UnifiedMarkdownWidget& widget, QImage& canvas)
{
    const int height = std::max(1, widget.heightForWidth(kWidth));
    widget.resize(kWidth, height);
    QPainter painter(&canvas);
    const int top = std::max(0, height - kViewport);
    widget.render(&painter, QPoint(0, -top), QRegion(0, top, kWidth, kViewport));
}

// One token batch near the end of the reply: the text grows by kBatchChars and is drawn again.
void BM_StreamedBatchAt20k(benchmark::State& state)
{
    const QString& text = reply();
    const int start = kReplyChars - 2000;
    UnifiedMarkdownWidget widget(
        text.left(start), UnifiedMarkdownWidget::Options{MarkdownWidgetVariant::conversation});
    QImage canvas(kWidth, kViewport, QImage::Format_ARGB32_Premultiplied);
    render(widget, canvas);
    int length = start;
    for (auto _ : state) {
        length += kBatchChars;
        if (length > kReplyChars) {
            length = start;
        }
        widget.setData(text.left(length));
        render(widget, canvas);
        benchmark::ClobberMemory();
    }
    state.counters["chars"] = length;
}
BENCHMARK(BM_StreamedBatchAt20k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The whole reply rendered from nothing (opening a finished conversation).
void BM_FullRender20k(benchmark::State& state)
{
    QImage canvas(kWidth, kViewport, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        UnifiedMarkdownWidget widget(
            reply(), UnifiedMarkdownWidget::Options{MarkdownWidgetVariant::conversation});
        render(widget, canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullRender20k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::ensureLoaded();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
