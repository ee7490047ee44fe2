// The artifact panel's CSV grid on a 100,000-row sheet: the time to open it (the buffer is
// already read; the grid's model, its sorting and filtering layer and the first painted frame
// are built) and the frames while scrolling through it, 96 pixels a step, each step painted.
// The floor, measured in the same run, is a bare table view over a minimal model of the same
// cells with the toolkit's own delegate: no sorting layer, no custom painting. It shows the same
// cells as the grid: rows as tall, columns as wide, the row numbers in a header as wide as the
// grid's number column, the same viewport, and it scrolls by the same pixels.
//
// Scrolling: both cases paint the same frames. Each of kGridPasses passes builds a fresh view,
// paints it once (not timed), then times kGridFrames steps from the top. A frame's time is the
// shortest it took over the passes: a frame the machine gave the core away during is slow in one
// pass only, a frame slow by its own work (a new region, a cache filled) is slow in every pass.
// The longest frame is the longest of those; the mean is over every frame of every pass.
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
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

#include "bench_result_reporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kGridRows = 100'000;
constexpr int kGridStep = 96;
constexpr int kGridFrames = 400;
constexpr int kGridPasses = 3;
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

// Per scrolling case: its mean frame and its longest frame.
struct GridScrollResult {
    double mean = 0;
    double longest = 0;
};

std::map<std::string, GridScrollResult>& scrollResults()
{
    static std::map<std::string, GridScrollResult> results;
    return results;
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

// What the grid gives its table: the size of the view below the toolbar and the height of its
// header, taken from a grid laid out and painted at the bench's size.
struct GridGeometry {
    QSize view;
    int headerHeight = 0;
    int rowHeight = 0;
    int numberWidth = 0;
    int columnWidth = 0;
};

const GridGeometry& gridGeometry()
{
    static const GridGeometry geometry = [] {
        QImage canvas(kGridSize, QImage::Format_ARGB32_Premultiplied);
        CsvGrid grid(CsvBuffer::fromBytes("a,b\r\n1,2\r\n"));
        grid.resize(kGridSize);
        paintInto(grid, canvas);
        return GridGeometry{grid.view()->size(), grid.view()->horizontalHeader()->height(),
                            grid.view()->rowHeight(0), grid.view()->columnWidth(0),
                            grid.view()->columnWidth(1)};
    }();
    return geometry;
}

// A plain table view over the floor's model, showing the cells the grid shows.
struct GridFloor {
    explicit GridFloor(std::shared_ptr<CsvBuffer> buffer)
        : model(std::move(buffer))
    {
        const GridGeometry& g = gridGeometry();
        view.setModel(&model);
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // The default first: a minimum above the sizes in place resizes every row one by one.
        view.verticalHeader()->setDefaultSectionSize(g.rowHeight);
        view.verticalHeader()->setMinimumSectionSize(g.rowHeight);
        view.verticalHeader()->setFixedWidth(g.numberWidth);
        view.horizontalHeader()->setDefaultSectionSize(g.columnWidth);
        view.horizontalHeader()->setFixedHeight(g.headerHeight);
        view.resize(g.view);
    }
    FloorModel model;
    QTableView view;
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
    gridGeometry();
    QImage canvas(kGridSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        auto buffer = CsvBuffer::fromBytes(gridBytes());
        state.ResumeTiming();
        GridFloor floor(buffer);
        paintInto(floor.view, canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GridOpenFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Builds one pass's view; `paint` is what a frame renders, `bar` what a step moves.
struct GridScrollTarget {
    std::shared_ptr<void> owner;
    QWidget* paint = nullptr;
    QScrollBar* bar = nullptr;
};

void scrollFrames(benchmark::State& state, const std::function<GridScrollTarget()>& build,
                  const char* name)
{
    QImage canvas(kGridSize, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> shortest(kGridFrames, -1);
    GridScrollTarget target;
    QElapsedTimer timer;
    double total = 0;
    int frame = 0;
    for (auto _ : state) {
        if (frame % kGridFrames == 0) {
            state.PauseTiming();
            target = {};
            target = build();
            paintInto(*target.paint, canvas);
            state.ResumeTiming();
        }
        timer.start();
        const int next = target.bar->value() + kGridStep;
        target.bar->setValue(next > target.bar->maximum() ? 0 : next);
        paintInto(*target.paint, canvas);
        benchmark::ClobberMemory();
        const double ms = timer.nsecsElapsed() / 1e6;
        total += ms;
        double& best = shortest[frame % kGridFrames];
        best = best < 0 ? ms : std::min(best, ms);
        ++frame;
    }
    const double longest = *std::max_element(shortest.begin(), shortest.end());
    scrollResults()[name] = {total / std::max(1, frame), longest};
    state.counters["longest_frame_ms"] = longest;
}

void BM_GridScrollFrame(benchmark::State& state)
{
    scrollFrames(
        state,
        [] {
            auto grid = std::make_shared<CsvGrid>(CsvBuffer::fromBytes(gridBytes()));
            grid->resize(kGridSize);
            return GridScrollTarget{grid, grid.get(), grid->view()->verticalScrollBar()};
        },
        "bm_gridscrollframe");
}
BENCHMARK(BM_GridScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(kGridFrames* kGridPasses);

void BM_GridScrollFrameFloor(benchmark::State& state)
{
    gridGeometry();
    scrollFrames(
        state,
        [] {
            auto floor = std::make_shared<GridFloor>(CsvBuffer::fromBytes(gridBytes()));
            return GridScrollTarget{floor, &floor->view, floor->view.verticalScrollBar()};
        },
        "bm_gridscrollframefloor");
}
BENCHMARK(BM_GridScrollFrameFloor)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kGridFrames* kGridPasses);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::ensureLoaded();
    benchmark::Initialize(&argc, argv);
    // The scrolling cases report their own figures (their names carry the fixed frame count).
    BenchResultReporter reporter("ms", [](const benchmark::BenchmarkReporter::Run& run) {
        return run.benchmark_name().find("Scroll") != std::string::npos
                   ? std::nullopt
                   : std::optional(run.GetAdjustedRealTime() /
                                   benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3);
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [name, result] : scrollResults()) {
        std::printf("RESULT %s_ms=%.6g\n", name.c_str(), result.mean);
        std::printf("RESULT %s_longest_ms=%.3f\n", name.c_str(), result.longest);
    }
    benchmark::Shutdown();
    return 0;
}
