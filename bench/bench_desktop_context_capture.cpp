// The on-device work of one screen capture over an 8,000-character window text (prose, digits
// and spaces, and a high-entropy blob after a secret label): normalising it, classifying the
// window and redacting the text, beside a floor of one compiled pattern's pass over the same
// text. The redactor makes 23 passes, so its cost is a small multiple of the floor; a pattern
// that backtracks badly on such text would show as a far larger one.
//
// Besides the usual table, prints one "RESULT <case>_us=<mean>" line per case.
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_desktop_context_capture &&
//      build-bench/bench/bench_desktop_context_capture

#include "services/engines/desktop_context_secret_redactor.h"
#include "services/engines/desktop_context_sensitivity.h"
#include "services/engines/desktop_context_text_normalizer.h"

#include <QRegularExpression>
#include <QString>

#include "bench_result_reporter.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype kCaptureLength = 8000;

// About 5,000 characters of prose, 2,000 of digit groups and spaces, then a secret label and a
// high-entropy blob up to 8,000 characters.
QString captureText()
{
    QString text;
    const QString prose = QStringLiteral(
        "The quarterly review covers the launch plan, the hiring pipeline and the budget for "
        "the coming months. Every team lead should read the notes before the meeting.\n");
    while (text.size() < 5000) {
        text += prose;
    }
    quint32 state = 2463534242u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    while (text.size() < 7000) {
        text += QString::number(next() % 100000) + QLatin1Char(' ');
    }
    text += QStringLiteral("\ntoken: ");
    const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    while (text.size() < kCaptureLength) {
        text += alphabet.at(qsizetype(next() % quint32(alphabet.size())));
    }
    return text;
}

void BM_DesktopContextCapture(benchmark::State& state)
{
    const QString text = captureText();
    const std::optional<QString> domain = QStringLiteral("docs.example.com");
    const std::optional<QString> tab = QStringLiteral("Quarterly review");
    for (auto _ : state) {
        const Sensitivity sensitivity = DesktopContextRedaction::classify(
            domain, tab, QStringLiteral("Quarterly review - Browser"));
        QString normalized = DesktopContextRedaction::normalize(text);
        if (normalized.size() > kCaptureLength) {
            normalized = DesktopContextRedaction::normalize(text, kCaptureLength);
        }
        const RedactionResult result = DesktopContextRedaction::redact(normalized);
        benchmark::DoNotOptimize(sensitivity);
        benchmark::DoNotOptimize(result.text.size());
    }
}
BENCHMARK(BM_DesktopContextCapture)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The floor: one compiled pattern (a card-number candidate) run over the whole text.
void BM_OnePatternPass(benchmark::State& state)
{
    const QString text = captureText();
    QRegularExpression pattern(QStringLiteral("\\b\\d(?:[ -]?\\d){12,18}\\b"));
    pattern.optimize();
    for (auto _ : state) {
        qsizetype matches = 0;
        QRegularExpressionMatchIterator it = pattern.globalMatch(text);
        while (it.hasNext()) {
            it.next();
            ++matches;
        }
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(BM_OnePatternPass)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchResultReporter reporter("us", [](const benchmark::BenchmarkReporter::Run& run) {
        return std::optional(run.GetAdjustedRealTime());
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
