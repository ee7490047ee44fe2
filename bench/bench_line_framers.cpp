// The cost per byte of the stream line framers over one long line that arrives in 16 KiB
// network chunks: the chat reply framer (fed decoded text) and the event-stream reader (fed
// bytes), at 64 KiB and at 8,000,000 bytes, just under their caps. A framer that searches
// only the new bytes costs the same per byte at both sizes; one that searches its whole held
// line again on every chunk costs a hundred times more per byte at the long line.
//
// Besides the usual table, prints one "RESULT <case>_ns_per_byte=<mean>" line per case.
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_line_framers && build-bench/bench/bench_line_framers

#include "services/streams/chat_stream_framer.h"
#include "utils/sse_reader.h"

#include <QByteArray>
#include <QString>

#include "bench_result_reporter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr qsizetype kFramerChunk = 16 * 1024;

// One event whose JSON line is `length` bytes long, then its line end.
QByteArray longLine(qsizetype length)
{
    return "data: {\"t\":\"" + QByteArray(length - 15, 'x') + "\"}\n";
}

void BM_ChatFramerLine(benchmark::State& state)
{
    const QString line = QString::fromLatin1(longLine(state.range(0)));
    for (auto _ : state) {
        ChatStreamFramer framer;
        qsizetype items = 0;
        for (qsizetype at = 0; at < line.size(); at += kFramerChunk) {
            items += framer.feed(line.mid(at, kFramerChunk)).size();
        }
        benchmark::DoNotOptimize(items);
    }
    state.SetBytesProcessed(state.iterations() * line.size());
    state.counters["ns_per_byte"] =
        benchmark::Counter(double(line.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_ChatFramerLine)
    ->Arg(64 * 1024)
    ->Arg(8'000'000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_SseReaderLine(benchmark::State& state)
{
    const QByteArray line = "event: module-update\n" + longLine(state.range(0)) + "\n";
    for (auto _ : state) {
        SseReader reader;
        qsizetype events = 0;
        for (qsizetype at = 0; at < line.size(); at += kFramerChunk) {
            events += reader
                          .feed(QByteArrayView(line).sliced(
                              at, std::min<qsizetype>(kFramerChunk, line.size() - at)))
                          .size();
        }
        reader.finish();
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(state.iterations() * line.size());
    state.counters["ns_per_byte"] =
        benchmark::Counter(double(line.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_SseReaderLine)
    ->Arg(64 * 1024)
    ->Arg(8'000'000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchResultReporter reporter("ns_per_byte", [](const benchmark::BenchmarkReporter::Run& run) {
        const auto counter = run.counters.find("ns_per_byte");
        return counter == run.counters.end() ? std::optional<double>()
                                             : std::optional(counter->second.value * 1e9);
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
