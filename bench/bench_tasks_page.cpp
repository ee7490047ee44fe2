// The tasks page over 5,000 loaded tasks, as the list (200 tasks expanded, their steps fetched
// before the page opens) and as the board by tag: open to first paint (the page built on its
// controller, the tasks filtered, sorted and grouped, every view laid out and painted once; the
// board also redrawn by the stored dimension after its first paint), and scrolling, 96 pixels a
// step, each step painted. The floor is a plain list view of the same 5,000 titles, built, laid
// out and painted. The task list is handed to the controller from memory, so the figures are the
// page's own; the steps come from the fake service.
//
// Besides the usual table, prints one "RESULT <case>_ms=<mean time>" line per case and, for the
// scrolling cases, "RESULT <case>_p99_ms=<99th percentile frame>". The scrolling floor is the
// same list view scrolled and painted the same way.
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_tasks_page &&
//      QT_QPA_PLATFORM=offscreen build-bench/bench/bench_tasks_page

#include "bench_application.h"
#include "bench_result_reporter.h"
#include "bench_service.h"

#include "models/task.h"
#include "pages/office/tasks_page.h"
#include "state/office/tasks_controller.h"
#include "state/task_state_provider.h"
#include "theme/app_fonts.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "utils/async_errors.h"
#include "widgets/tasks/task_grid_view.h"
#include "widgets/tasks/task_list.h"

#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kTasks = 5000;
constexpr int kExpanded = 200;
constexpr int kStepsEach = 3;
constexpr int kWidth = 1200;
constexpr int kHeight = 900;

const char* const kStatuses[] = {"PENDING", "IN_PROGRESS", "BLOCKED", "COMPLETED", "CANCELLED"};
const char* const kPriorities[] = {"HIGH", "MEDIUM", "LOW"};
const char* const kTags[] = {"launch", "press", "events", "digital", "field", "finance", "legal"};

// Every 7th task has steps; the first kExpanded of those are expanded.
bool benchHasSteps(int i)
{
    return i % 7 == 0;
}

Json benchTaskJson(const std::string& id, const std::string& title, int i,
                   const std::string& parent = {})
{
    Json tags = Json::array();
    if (i % 11 != 0) {
        tags.push_back(kTags[i % 7]);
        if (i % 3 == 0) {
            tags.push_back(kTags[(i / 3) % 7]);
        }
    }
    Json task{{"id", id},
              {"title", title},
              {"description", "Follow up with the vendor and confirm the schedule"},
              {"status", kStatuses[i % 5]},
              {"priority", kPriorities[i % 3]},
              {"assignedTo", "user-" + std::to_string(i % 12)},
              {"assignedToName", "Member " + std::to_string(i % 12)},
              {"createdAt", "2026-11-01T09:00:00Z"},
              {"updatedAt", "2026-12-01T09:00:00Z"},
              {"tags", tags},
              {"effectiveTags", tags}};
    if (i % 4 != 0) {
        task["dueDate"] = "2026-12-" + std::to_string(10 + i % 18) + "T12:00:00Z";
    }
    if (parent.empty()) {
        task["childCount"] = benchHasSteps(i) ? kStepsEach : 0;
    } else {
        task["parentTaskId"] = parent;
        task["depth"] = 1;
    }
    return task;
}

QList<Task> benchTasks()
{
    QList<Task> tasks;
    tasks.reserve(kTasks);
    for (int i = 0; i < kTasks; ++i) {
        tasks.append(Task::fromJson(benchTaskJson(
            "task-" + std::to_string(i), "Confirm the printing order " + std::to_string(i), i)));
    }
    return tasks;
}

// The ids of the expanded tasks: open ones (the folding sections start closed) with steps.
QStringList benchExpandedIds(const QList<Task>& tasks)
{
    QStringList ids;
    for (int i = 0; i < tasks.size() && ids.size() < kExpanded; ++i) {
        const QString status = tasks[i].status();
        if (benchHasSteps(i) && status != QLatin1String("COMPLETED") &&
            status != QLatin1String("CANCELLED")) {
            ids.append(tasks[i].id());
        }
    }
    return ids;
}

Json benchSteps(const QString& parent)
{
    Json steps = Json::array();
    for (int s = 0; s < kStepsEach; ++s) {
        steps.push_back(benchTaskJson(parent.toStdString() + "-step-" + std::to_string(s),
                                      "Step " + std::to_string(s) + " of " + parent.toStdString(),
                                      s, parent.toStdString()));
    }
    return {{"status", "success"}, {"data", steps}};
}

QCoro::Task<std::optional<QList<Task>>> benchReadyTasks(QList<Task> tasks)
{
    co_return tasks;
}

QCoro::Task<std::optional<QList<User>>> benchReadyMembers()
{
    co_return QList<User>();
}

QCoro::Task<std::optional<Task>> benchNoChange()
{
    co_return std::nullopt;
}

std::unique_ptr<TasksController> benchController(const QList<Task>& tasks, bool board)
{
    TasksController::Inputs inputs;
    inputs.fetchTasks = [tasks] { return benchReadyTasks(tasks); };
    inputs.fetchMembers = [] { return benchReadyMembers(); };
    inputs.updateStatus = [](const QString&, const QString&) { return benchNoChange(); };
    inputs.readPreference = [board](const QString& key) -> std::optional<QString> {
        if (key == QLatin1String(TasksController::kViewModeKey)) {
            return board ? QStringLiteral("grid") : QStringLiteral("list");
        }
        if (key == QLatin1String(TasksController::kDimensionKey)) {
            return QStringLiteral("tag");
        }
        return std::nullopt;
    };
    inputs.writePreference = [](const QString&, const QString&) {};
    return std::make_unique<TasksController>(std::move(inputs));
}

// A controller whose tree holds the expanded tasks with their steps fetched.
std::unique_ptr<TasksController> benchExpandedController(const QList<Task>& tasks,
                                                         const QStringList& expanded)
{
    auto controller = benchController(tasks, false);
    TaskStateProvider* tree = controller->tree();
    for (const QString& id : expanded) {
        AsyncErrors::detach(tree->toggleExpanded(id));
    }
    const bool loaded = benchWaitUntil(
        [tree, &expanded] {
            return std::all_of(expanded.begin(), expanded.end(), [tree](const QString& id) {
                return tree->getCachedChildren(id).has_value();
            });
        },
        30000);
    return loaded ? std::move(controller) : nullptr;
}

// Opens the page on the controller and waits for its view; null when it never came.
std::unique_ptr<TasksPage> benchOpen(std::unique_ptr<TasksController> controller, bool board)
{
    TasksPage::Environment environment;
    environment.controller = std::move(controller);
    environment.windowWidth = [](const QWidget*) { return kWidth; };
    auto page = std::make_unique<TasksPage>(std::move(environment));
    page->resize(kWidth, kHeight);
    page->show();
    const bool ready = benchWaitUntil(
        [&page, board] {
            if (board) {
                return page->board() && page->board()->dimension() == KanbanDimension::byTag;
            }
            return page->list() != nullptr;
        },
        30000);
    if (!ready) {
        return nullptr;
    }
    benchSettle();
    return page;
}

const QList<Task>& benchLoaded()
{
    static const QList<Task> tasks = benchTasks();
    return tasks;
}

void BM_TasksListOpen(benchmark::State& state)
{
    const QStringList expanded = benchExpandedIds(benchLoaded());
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto controller = benchExpandedController(benchLoaded(), expanded);
        if (!controller) {
            state.SkipWithError("the steps did not load");
            return;
        }
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<TasksPage> page = benchOpen(std::move(controller), false);
        if (!page) {
            state.SkipWithError("the list did not open");
            return;
        }
        benchPaint(page.get(), canvas);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        benchmark::ClobberMemory();
        page.reset();
        benchSettle();
    }
}
BENCHMARK(BM_TasksListOpen)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();

void BM_TasksBoardOpen(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<TasksPage> page = benchOpen(benchController(benchLoaded(), true), true);
        if (!page) {
            state.SkipWithError("the board did not open");
            return;
        }
        benchPaint(page.get(), canvas);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        benchmark::ClobberMemory();
        page.reset();
        benchSettle();
    }
}
BENCHMARK(BM_TasksBoardOpen)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();

// The floor: a list view of the same titles, built, laid out and painted.
void BM_TasksOpenFloor(benchmark::State& state)
{
    QStringList titles;
    for (const Task& task : benchLoaded()) {
        titles.append(task.title());
    }
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto model = std::make_unique<QStringListModel>(titles);
        auto view = std::make_unique<QListView>();
        view->setModel(model.get());
        view->resize(kWidth, kHeight);
        view->show();
        benchSettle();
        benchPaint(view.get(), canvas);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TasksOpenFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();

std::map<std::string, std::vector<double>>& benchScrollFrames()
{
    static std::map<std::string, std::vector<double>> frames;
    return frames;
}

// Scrolls `bar` 96 pixels a step (back to the top at the end), painting the page after each.
void benchScroll(benchmark::State& state, TasksPage* page, QScrollBar* bar,
                 std::vector<double>& frames)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer frame;
    for (auto _ : state) {
        frame.start();
        const int next = bar->value() + 96;
        bar->setValue(next > bar->maximum() ? 0 : next);
        benchSettle();
        benchPaint(page, canvas);
        benchmark::ClobberMemory();
        frames.push_back(double(frame.nsecsElapsed()) / 1e6);
    }
}

// The scrolling floor: the plain list view of the same titles scrolled and painted the same way,
// so a busy machine shows in its frames as much as in the page's.
void BM_TasksScrollFloor(benchmark::State& state)
{
    QStringList titles;
    for (const Task& task : benchLoaded()) {
        titles.append(task.title());
    }
    QStringListModel model(titles);
    QListView view;
    view.setModel(&model);
    view.resize(kWidth, kHeight);
    view.show();
    benchSettle();
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = view.verticalScrollBar();
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    std::vector<double>& frames = benchScrollFrames()["bm_tasksscrollfloor"];
    QElapsedTimer frame;
    for (auto _ : state) {
        frame.start();
        const int next = bar->value() + 96;
        bar->setValue(next > bar->maximum() ? 0 : next);
        benchSettle();
        benchPaint(&view, canvas);
        benchmark::ClobberMemory();
        frames.push_back(double(frame.nsecsElapsed()) / 1e6);
    }
}
BENCHMARK(BM_TasksScrollFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_TasksListScrollFrame(benchmark::State& state)
{
    auto controller = benchExpandedController(benchLoaded(), benchExpandedIds(benchLoaded()));
    std::unique_ptr<TasksPage> page =
        controller ? benchOpen(std::move(controller), false) : nullptr;
    if (!page) {
        state.SkipWithError("the list did not open");
        return;
    }
    benchScroll(state, page.get(), page->list()->view()->verticalScrollBar(),
                benchScrollFrames()["bm_taskslistscrollframe"]);
}
BENCHMARK(BM_TasksListScrollFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_TasksBoardScrollFrame(benchmark::State& state)
{
    std::unique_ptr<TasksPage> page = benchOpen(benchController(benchLoaded(), true), true);
    if (!page) {
        state.SkipWithError("the board did not open");
        return;
    }
    // The first column's own scroller (the columns side by side, the largest first).
    QScrollBar* tallest = nullptr;
    for (LazyListView* scroll : page->board()->columnViews()) {
        QScrollBar* bar = scroll->verticalScrollBar();
        if (!tallest || bar->maximum() > tallest->maximum()) {
            tallest = bar;
        }
    }
    if (!tallest || tallest->maximum() == 0) {
        state.SkipWithError("the board does not scroll");
        return;
    }
    benchScroll(state, page.get(), tallest, benchScrollFrames()["bm_tasksboardscrollframe"]);
}
BENCHMARK(BM_TasksBoardScrollFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    AppFonts::ensureLoaded();
    BenchService service;
    if (!service.ok()) {
        std::fputs("bench_tasks_page: the fake service did not start\n", stderr);
        return 1;
    }
    service.script([](FakeService& fake) {
        fake.on("GET", QStringLiteral("/tasks"), [](const FakeService::RecordedRequest& request) {
            return FakeService::Reply::json(
                benchSteps(request.query.queryItemValue(QStringLiteral("parentTaskId"))));
        });
    });
    benchmark::Initialize(&argc, argv);
    BenchResultReporter reporter("ms", [](const benchmark::BenchmarkReporter::Run& run) {
        return std::optional(run.GetAdjustedRealTime() /
                             benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3);
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (auto& [name, frames] : benchScrollFrames()) {
        if (!frames.empty()) {
            std::printf("RESULT %s_p99_ms=%.3f\n", name.c_str(), benchQuantile(frames, 0.99));
        }
    }
    return 0;
}
