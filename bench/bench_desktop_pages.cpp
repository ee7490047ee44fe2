// The compact assistant and the desktop home: opening each and painting its first frame (the
// compact page with a chat of its own, picked after the page is up), beside the floor of one
// label opened and painted the same way.
//
// Besides the usual table, prints one "RESULT <case>_ms=<mean real time>" line per case.
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_desktop_pages &&
//      QT_QPA_PLATFORM=offscreen build-bench/bench/bench_desktop_pages

#include "bench_application.h"
#include "bench_result_reporter.h"

#include "pages/desktop/compact_assistant_page.h"
#include "pages/desktop/desktop_home_page.h"
#include "state/chat/chat_controller.h"
#include "state/chat/compact_assistant_controller.h"
#include "state/floating_composer_session.h"
#include "state/home/desktop_home_controller.h"
#include "theme/app_fonts.h"

#include <QImage>
#include <QLabel>
#include <QLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kCompactWidth = 400;
constexpr int kCompactHeight = 600;
constexpr int kHomeWidth = 1200;
constexpr int kHomeHeight = 800;

void BM_CompactOpenToFirstPaint(benchmark::State& state)
{
    QImage canvas(kCompactWidth, kCompactHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        CompactAssistantController::Inputs inputs;
        inputs.makeChat = [] { return std::make_unique<ChatController>(); };
        CompactAssistantPage page(
            {.controller = std::make_unique<CompactAssistantController>(std::move(inputs))});
        page.resize(kCompactWidth, kCompactHeight);
        page.show();
        // The chat is picked on the next turn of the event loop, which the settling runs.
        benchSettle();
        if (!benchWaitUntil([&page] { return page.controller()->hasChat(); }, 5000)) {
            state.SkipWithError("the page picked no chat");
            return;
        }
        page.layout()->activate();
        benchSettle();
        benchPaint(&page, canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CompactOpenToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

void BM_DesktopHomeOpenToFirstPaint(benchmark::State& state)
{
    FloatingComposerSession session;
    QImage canvas(kHomeWidth, kHomeHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        DesktopHomePage page({.controller = std::make_unique<DesktopHomeController>(&session)});
        page.resize(kHomeWidth, kHomeHeight);
        page.show();
        page.layout()->activate();
        benchSettle();
        benchPaint(&page, canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DesktopHomeOpenToFirstPaint)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();

// The floor: one label, opened and painted the same way.
void BM_FloorOneLabel(benchmark::State& state)
{
    QImage canvas(kCompactWidth, kCompactHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QLabel label(QStringLiteral("Ask about what you're looking at."));
        label.resize(kCompactWidth, kCompactHeight);
        label.show();
        benchSettle();
        benchPaint(&label, canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorOneLabel)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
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
