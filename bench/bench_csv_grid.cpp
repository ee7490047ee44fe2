// The artifact panel's CSV grid on a 100,000-row sheet: the time to open it (the buffer is
// already read; the grid's model, its sorting and filtering layer and the first painted frame
// are built) and the frames while scrolling through it, 96 pixels a step, each step painted.
// The floor, measured in the same run, is a bare table view over a minimal model of the same
// cells with the toolkit's own delegate: no sorting layer, no custom painting.
//
// Besides the usual table, prints one "RESULT <case>_ms=<mean>" line per case and, for the
// scrolling cases, "RESULT <case>_longest_ms=<longest frame>".
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_csv_grid && QT_QPA_PLATFORM=offscreen
//      build-bench/bench/bench_csv_grid

#include "state/artifact_panel/csv_buffer.h"
#include "theme/app_fonts.h"
#include "widgets/artifact_panel/formats/csv_grid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

#include "bench_result_reporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kGridRows = 100'000;
constexpr int kGridStep = 96;
const QSize kGridSize(528, 800);

const QByteArray& gridBytes()
{
    static const QByteArray bytes = [] {
        QByteArray out = "id,name,city,amount,note,status\r\n";
        for (int i = 0; i < kGridRows; ++i) {
            out += QByteArray::number(i) + ",Customer " + QByteArray::number(i % 997) +
                   ",\"Springfield, IL\"," + QByteArray::number(i * 3.25, 'f', 2) +
                   (i % 10 == 0 ? ",\"said \"\"yes\"\"\"" : ",plain") + ",open\r\n";
        }
        return out;
    }();
    return bytes;
}

std::map<std::string, double>& longestFrames()
{
    static std::map<std::string, double> frames;
    return frames;
}

void paintInto(QWidget& widget, QImage& canvas)
{
    QPainter painter(&canvas);
    widget.render(&painter);
}

// The floor's model: the buffer's cells, nothing else.
class FloorModel final : public QAbstractTableModel {
public:
    explicit FloorModel(std::shared_ptr<CsvBuffer> buffer)
        : m_buffer(std::move(buffer))
    {
    }
    int rowCount(const QModelIndex& = {}) const override { return int(m_buffer->rows().size()); }
    int columnCount(const QModelIndex& = {}) const override { return m_buffer->columnCount(); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole) {
            return {};
        }
        return m_buffer->rows().at(index.row()).cells.value(index.column());
    }

private:
    std::shared_ptr<CsvBuffer> m_buffer;
};

void BM_GridOpen(benchmark::State& state)
{
    QImage canvas(kGridSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        auto buffer = CsvBuffer::fromBytes(gridBytes());
        state.ResumeTiming();
        CsvGrid grid(buffer);
        grid.resize(kGridSize);
        paintInto(grid, canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GridOpen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GridOpenFloor(benchmark::State& state)
{
    QImage canvas(kGridSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        auto buffer = CsvBuffer::fromBytes(gridBytes());
        state.ResumeTiming();
        FloorModel model(buffer);
        QTableView view;
        view.setModel(&model);
        view.resize(kGridSize);
        paintInto(view, canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GridOpenFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

template <class View>
void scrollFrames(benchmark::State& state, View& view, QScrollBar* bar, const char* name)
{
    QImage canvas(kGridSize, QImage::Format_ARGB32_Premultiplied);
    paintInto(view, canvas);
    double longest = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        const int next = bar->value() + kGridStep;
        bar->setValue(next > bar->maximum() ? 0 : next);
        paintInto(view, canvas);
        benchmark::ClobberMemory();
        longest = std::max(longest, timer.nsecsElapsed() / 1e6);
    }
    longestFrames()[name] = std::max(longestFrames()[name], longest);
    state.counters["longest_frame_ms"] = longest;
}

void BM_GridScrollFrame(benchmark::State& state)
{
    CsvGrid grid(CsvBuffer::fromBytes(gridBytes()));
    grid.resize(kGridSize);
    scrollFrames(state, grid, grid.view()->verticalScrollBar(), "bm_gridscrollframe");
}
BENCHMARK(BM_GridScrollFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_GridScrollFrameFloor(benchmark::State& state)
{
    FloorModel model(CsvBuffer::fromBytes(gridBytes()));
    QTableView view;
    view.setModel(&model);
    view.resize(kGridSize);
    scrollFrames(state, view, view.verticalScrollBar(), "bm_gridscrollframefloor");
}
BENCHMARK(BM_GridScrollFrameFloor)->Unit(benchmark::kMillisecond)->MinTime(3.0);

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
    for (const auto& [name, longest] : longestFrames()) {
        std::printf("RESULT %s_longest_ms=%.3f\n", name.c_str(), longest);
    }
    benchmark::Shutdown();
    return 0;
}
