// Two profile pages over large lists served by the fake service on its own thread:
// - the playbooks page over 2,000 playbook notes (20 pages of 100): opening it and painting its
//   first loaded frame;
// - the tracker list scrolled through 10 pages of 20 accounts, each next page asked for at 0.8
//   of the scroll and painted.
// The floor is a list view of the same 2,000 lines, opened and painted once.
//
// Besides the usual table, prints one "RESULT <case>_ms=<mean real time>" line per case.
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_knowledge_pages &&
//      QT_QPA_PLATFORM=offscreen build-bench/bench/bench_knowledge_pages

#include "bench_application.h"
#include "bench_result_reporter.h"
#include "bench_service.h"

#include "models/json_object.h"
#include "pages/profile/playbooks_setup_page.h"
#include "pages/profile/tracker_list_page.h"
#include "theme/app_fonts.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "widgets/pagination/paginated_list_view.h"

#include <QCoreApplication>
#include <QImage>
#include <QLayout>
#include <QListView>
#include <QPainter>
#include <QStringListModel>
#include <QUrlQuery>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kNotePages = 20;
constexpr int kNotesPerPage = 100;
constexpr int kTrackerPages = 10;
constexpr int kTrackerPageSize = 20;
constexpr int kWidth = 1200;
constexpr int kHeight = 900;

const char* const kVerticals[] = {"growth", "restaurant", "retail", "poultry", "politics", "other"};

Json notesPage(int page)
{
    Json items = Json::array();
    for (int i = 0; i < kNotesPerPage; ++i) {
        const int n = (page - 1) * kNotesPerPage + i;
        items.push_back(
            {{"id", "pb-" + std::to_string(n)},
             {"title", "Rule " + std::to_string(n)},
             {"content", "Never schedule meetings before 11am, rule " + std::to_string(n)},
             {"tags", {"playbook:rule"}},
             {"playbookTags", {kVerticals[n % 6]}},
             {"isPlaybook", true},
             {"isPrivate", false},
             {"updatedAt", "2026-01-05T10:00:00Z"},
             {"createdAt", "2026-01-05T10:00:00Z"}});
    }
    return {{"status", "success"},
            {"data", {{"items", items}, {"pagination", {{"hasMore", page < kNotePages}}}}}};
}

Json trackerPage(int page)
{
    Json items = Json::array();
    for (int i = 0; i < kTrackerPageSize; ++i) {
        const int n = (page - 1) * kTrackerPageSize + i;
        items.push_back({{"id", "t-" + std::to_string(n)},
                         {"name", "Account " + std::to_string(n)},
                         {"screen_name", "acct" + std::to_string(n)},
                         {"description", "A tracked account with a short description."}});
    }
    return {{"data",
             {{"items", items},
              {"pagination",
               {{"page", page},
                {"limit", kTrackerPageSize},
                {"total", kTrackerPages * kTrackerPageSize},
                {"totalPages", kTrackerPages},
                {"hasNext", page < kTrackerPages},
                {"hasPrevious", page > 1}}}}}};
}

void BM_PlaybooksOpenToFirstPaint(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto page = std::make_unique<PlaybooksSetupPage>();
        page->resize(kWidth, kHeight);
        page->show();
        if (!benchWaitUntil([&page] { return !page->isLoading(); }, 20000) || page->error()) {
            state.SkipWithError("the playbooks did not load");
            return;
        }
        page->layout()->activate();
        benchSettle();
        benchPaint(page.get(), canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlaybooksOpenToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_TrackerListTenPages(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto page = std::make_unique<TrackerListPage>(QStringLiteral("twitter"));
        page->resize(kWidth, kHeight);
        page->show();
        for (int loaded = 1; loaded <= kTrackerPages; ++loaded) {
            const qsizetype want = qsizetype(loaded) * kTrackerPageSize;
            if (!benchWaitUntil(
                    [&page, want] { return page->list() && page->list()->itemCount() >= want; },
                    10000)) {
                state.SkipWithError("a page did not load");
                return;
            }
            LazyListView* list = page->list()->list();
            list->layoutNow();
            benchSettle();
            benchPaint(page.get(), canvas);
            list->scrollToOffset(std::ceil(list->maxScrollExtent() * 0.8));
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TrackerListTenPages)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The floor: a list view of 2,000 lines, opened and painted.
void BM_FloorListView(benchmark::State& state)
{
    QStringList lines;
    for (int i = 0; i < kNotePages * kNotesPerPage; ++i) {
        lines.append(QStringLiteral("Never schedule meetings before 11am, rule %1").arg(i));
    }
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QStringListModel model(lines);
        QListView view;
        view.setModel(&model);
        view.resize(kWidth, kHeight);
        view.show();
        benchSettle();
        benchPaint(&view, canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorListView)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    AppFonts::ensureLoaded();
    BenchService service;
    if (!service.ok()) {
        std::fputs("bench_knowledge_pages: the fake service did not start\n", stderr);
        return 1;
    }
    service.script([](FakeService& fake) {
        fake.on("GET", QStringLiteral("/notes"), [](const FakeService::RecordedRequest& request) {
            return FakeService::Reply::json(
                notesPage(request.query.queryItemValue(QStringLiteral("page")).toInt()));
        });
        fake.on("GET", QStringLiteral("/tracking/twitter"),
                [](const FakeService::RecordedRequest& request) {
                    return FakeService::Reply::json(
                        trackerPage(request.query.queryItemValue(QStringLiteral("page")).toInt()));
                });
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
