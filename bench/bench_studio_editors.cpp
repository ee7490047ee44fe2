// The full-screen studio editors on large documents:
// - the deck editor on a 150-slide deck (served by the fake service on its own thread): opening
//   the page until the deck has loaded and the page's first frame is painted, and one dirty
//   check (the deck's JSON compared with its baseline in the page). The floor is the bare deck
//   view of the web module loading the same deck, and one trivial script round trip.
// - the magazine editor on a 240-page issue: opening it until the spec and pagination map are
//   read and the pages tab is painted, and one switch between the tabs (built and painted). The
//   floor is a list view of 240 page lines, opened, and one change of its model.
//
// Besides the usual table, prints one "RESULT <case>_ms=<mean real time>" line per case.
// The web content itself is drawn in the engine's own process; the painted frame is the page's.
//
// Run: cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELD_BUILD_BENCH=ON &&
//      ninja -C build-bench bench_studio_editors &&
//      QT_QPA_PLATFORM=offscreen build-bench/bench/bench_studio_editors

#include "bench_application.h"
#include "bench_result_reporter.h"
#include "bench_service.h"

#include "pages/studio/deck_editor_page.h"
#include "pages/studio/magazine_editor_page.h"
#include "services/rest/chat/file_upload_service.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "theme/app_fonts.h"
#include "theme/ui/deck_editor_web_view.h"
#include "theme/ui/web_module.h"
#include "utils/async_errors.h"

#include <QImage>
#include <QLayout>
#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace BenchStudioEditors {

// The editor's artwork uploads go to the shared upload service, as the app's builder hands them.
MagazineEditorPage::Environment magazineEnvironment()
{
    MagazineEditorPage::Environment environment;
    environment.uploadFile = [](Attachment attachment) {
        return FileUploadService::instance().uploadFile(std::move(attachment));
    };
    return environment;
}

using Json = nlohmann::ordered_json;

constexpr int kSlides = 150;
constexpr int kPages = 240;
constexpr int kWidth = 1280;
constexpr int kHeight = 860;
constexpr int kWebWaitMs = 30000;

QString& baseUrl()
{
    static QString url;
    return url;
}

// A deck page as the deck format serves it: the deck object with its slides (a title, three
// bullet lines and notes each) and the slides drawn as sections.
QByteArray deckPage()
{
    Json slides = Json::array();
    std::string sections;
    for (int i = 0; i < kSlides; ++i) {
        const std::string n = std::to_string(i + 1);
        slides.push_back(
            {{"id", "s" + n},
             {"layout", i % 5 == 0 ? "title" : "bullets"},
             {"title", "Slide " + n + ": the quarter in numbers"},
             {"bullets",
              {"Revenue up " + n + " % on the quarter", "Costs held at plan",
               "Three new markets opened"}},
             {"notes", "Speak to the chart on slide " + n + " and pause for questions."}});
        sections += "<section class=\"slide\"><h2>Slide " + n + "</h2><ul><li>Revenue up " + n +
                    " %</li><li>Costs held</li><li>Three markets</li></ul></section>";
    }
    const Json doc{{"title", "Quarterly review"}, {"theme", "paper"}, {"slides", slides}};
    const std::string html =
        "<!doctype html><html><head><meta charset=\"utf-8\"><title>Quarterly review</title>"
        "<style>.slide{width:960px;height:540px;margin:24px auto;border:1px solid #ccc}</style>"
        "</head><body><div id=\"sorel-splash\">Loading</div>" +
        sections + "<script>window.sorel = {doc: " + doc.dump() + "};</script></body></html>";
    return QByteArray::fromStdString(html);
}

Json record(const std::string& id, const Json& extra)
{
    Json data{{"id", id},
              {"fileName", id + ".json"},
              {"fileType", "json"},
              {"createdAt", "2026-12-01T10:00:00Z"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        data[it.key()] = it.value();
    }
    return {{"status", "success"}, {"data", data}};
}

Json magazineSpec()
{
    Json stories = Json::array();
    for (int i = 0; i < 60; ++i) {
        const std::string n = std::to_string(i + 1);
        stories.push_back({{"id", "s" + n},
                           {"headline", "Story " + n + " from the coast"},
                           {"standfirst", "What happened on the estuary this spring, part " + n},
                           {"body", "Copy."},
                           {"template", i % 3 == 0 ? "two-page-spread" : "feature"}});
    }
    Json slots = Json::array();
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i + 1);
        slots.push_back({{"id", "a" + n},
                         {"kind", "ad"},
                         {"size", i % 2 ? "half-h" : "full"},
                         {"placement", {{"page", 6 * (i + 1)}}}});
    }
    return {{"issue", {{"title", "Spring issue"}, {"designLanguage", "modern-grid"}}},
            {"stories", stories},
            {"slots", slots}};
}

Json paginationResult()
{
    Json pages = Json::array();
    Json stories = Json::array();
    Json slots = Json::array();
    for (int i = 1; i <= kPages; ++i) {
        Json page{{"index", i},
                  {"side", i % 2 ? "recto" : "verso"},
                  {"master", "feature-spread"},
                  {"ownerKind", ""}};
        if (i % 6 == 0) {
            page["ownerKind"] = "slot";
            page["ownerId"] = "a" + std::to_string(i / 6);
        } else if (i > 2) {
            page["ownerKind"] = "story";
            page["ownerId"] = "s" + std::to_string((i - 3) / 4 + 1);
        }
        pages.push_back(page);
    }
    for (int s = 0; s < 60; ++s) {
        stories.push_back({{"id", "s" + std::to_string(s + 1)},
                           {"startPage", 3 + 4 * s},
                           {"endPage", 6 + 4 * s}});
    }
    for (int a = 0; a < 40; ++a) {
        slots.push_back({{"id", "a" + std::to_string(a + 1)}, {"page", 6 * (a + 1)}});
    }
    return {{"data",
             {{"boundArtifact",
               {{"artifactId", "m1"},
                {"kind", "magazine"},
                {"fileName", "Spring.magazine.html"},
                {"fingerprint", "fp-1"}}},
              {"paginationMap",
               {{"totalPages", kPages},
                {"pages", pages},
                {"stories", stories},
                {"slots", slots},
                {"inventory", {{"slotsTotal", 40}, {"slotsFilled", 0}, {"slotsUnfilled", 40}}},
                {"warnings", Json::array()}}}}}};
}

std::shared_ptr<DeckArtifact> deck()
{
    return std::make_shared<DeckArtifact>(QStringLiteral("d1"), QStringLiteral("Quarterly review"),
                                          baseUrl() + QStringLiteral("/deck.sorel.html"),
                                          QStringLiteral("fp-1"));
}

// Awaits a task from the benchmark's own loop.
template <typename T> std::optional<T> awaitTask(QCoro::Task<T> task)
{
    std::optional<T> result;
    bool done = false;
    AsyncErrors::detach(
        [](QCoro::Task<T> task, std::optional<T>* out, bool* done) -> QCoro::Task<void> {
            *out = co_await std::move(task);
            *done = true;
        }(std::move(task), &result, &done));
    if (!benchWaitUntil([&done] { return done; }, kWebWaitMs)) {
        return std::nullopt;
    }
    return result;
}

void BM_DeckOpenToFirstPaint(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto page = std::make_unique<DeckEditorPage>(deck());
        page->resize(kWidth, kHeight);
        page->show();
        if (!benchWaitUntil([&page] { return !page->isLoading(); }, kWebWaitMs) ||
            page->loadFailed()) {
            state.SkipWithError("the deck did not load");
            return;
        }
        page->layout()->activate();
        benchSettle();
        benchPaint(page.get(), canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DeckOpenToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_DeckDirtyCheck(benchmark::State& state)
{
    DeckEditorPage page(deck());
    page.resize(kWidth, kHeight);
    page.show();
    if (!benchWaitUntil([&page] { return !page.isLoading(); }, kWebWaitMs) || page.loadFailed() ||
        !page.webView()) {
        state.SkipWithError("the deck did not load");
        return;
    }
    benchSettle();
    for (auto _ : state) {
        const std::optional<std::optional<bool>> dirty = awaitTask(page.webView()->checkDirty());
        if (!dirty || !*dirty || **dirty) {
            state.SkipWithError("the dirty check did not answer clean");
            return;
        }
    }
}
BENCHMARK(BM_DeckDirtyCheck)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The floor: the web module's deck view alone loading the same deck, then one trivial script.
void BM_FloorDeckViewLoad(benchmark::State& state)
{
    auto* factory = WebModule::get<DeckEditorViewFactory>();
    if (!factory) {
        state.SkipWithError("no web module");
        return;
    }
    for (auto _ : state) {
        QWidget holder;
        holder.resize(kWidth, kHeight);
        auto* layout = new QVBoxLayout(&holder);
        DeckEditorWebView* view = factory->createDeckEditorView(&holder);
        layout->addWidget(view);
        bool stopped = false;
        QObject::connect(view, &DeckEditorWebView::loadStopped, view,
                         [&stopped] { stopped = true; });
        holder.show();
        view->openDeck(QUrl(baseUrl() + QStringLiteral("/deck.sorel.html")));
        if (!benchWaitUntil([&stopped] { return stopped; }, kWebWaitMs)) {
            state.SkipWithError("the deck did not load");
            return;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorDeckViewLoad)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_FloorScriptRoundTrip(benchmark::State& state)
{
    auto* factory = WebModule::get<DeckEditorViewFactory>();
    if (!factory) {
        state.SkipWithError("no web module");
        return;
    }
    QWidget holder;
    holder.resize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(&holder);
    DeckEditorWebView* view = factory->createDeckEditorView(&holder);
    layout->addWidget(view);
    bool stopped = false;
    QObject::connect(view, &DeckEditorWebView::loadStopped, view, [&stopped] { stopped = true; });
    holder.show();
    view->openDeck(QUrl(baseUrl() + QStringLiteral("/deck.sorel.html")));
    if (!benchWaitUntil([&stopped] { return stopped; }, kWebWaitMs)) {
        state.SkipWithError("the deck did not load");
        return;
    }
    for (auto _ : state) {
        bool done = false;
        view->runScript(QStringLiteral("1 + 1"), [&done](const QVariant&) { done = true; });
        if (!benchWaitUntil([&done] { return done; }, kWebWaitMs)) {
            state.SkipWithError("the script did not answer");
            return;
        }
    }
}
BENCHMARK(BM_FloorScriptRoundTrip)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

std::shared_ptr<MagazineArtifact> magazine()
{
    return std::make_shared<MagazineArtifact>(QStringLiteral("m1"), QStringLiteral("Spring"),
                                              baseUrl() + QStringLiteral("/m1.html"),
                                              QStringLiteral("fp-0"));
}

void BM_MagazineOpenToFirstPaint(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto page = std::make_unique<MagazineEditorPage>(magazine(), magazineEnvironment());
        page->resize(kWidth, kHeight);
        page->show();
        if (!benchWaitUntil([&page] { return !page->isLoading(); }, 10000) || page->errorText()) {
            state.SkipWithError("the issue did not open");
            return;
        }
        page->layout()->activate();
        benchSettle();
        benchPaint(page.get(), canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MagazineOpenToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_MagazineTabSwitch(benchmark::State& state)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    MagazineEditorPage page(magazine(), magazineEnvironment());
    page.resize(kWidth, kHeight);
    page.show();
    if (!benchWaitUntil([&page] { return !page.isLoading(); }, 10000) || page.errorText()) {
        state.SkipWithError("the issue did not open");
        return;
    }
    benchSettle();
    const MagazineEditorPage::Tab order[] = {MagazineEditorPage::Tab::stories,
                                             MagazineEditorPage::Tab::adSpaces,
                                             MagazineEditorPage::Tab::pages};
    int step = 0;
    for (auto _ : state) {
        page.setTab(order[step++ % 3]);
        page.layout()->activate();
        benchSettle();
        benchPaint(&page, canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MagazineTabSwitch)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The floor: a list view of the 240 page lines, opened and painted, then its model replaced.
void BM_FloorPageListOpen(benchmark::State& state)
{
    QStringList lines;
    for (int i = 1; i <= kPages; ++i) {
        lines.append(QStringLiteral("Page %1 · feature-spread · Story %2").arg(i).arg(i / 4 + 1));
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
BENCHMARK(BM_FloorPageListOpen)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

void BM_FloorPageListSwitch(benchmark::State& state)
{
    QStringList lines;
    for (int i = 1; i <= kPages; ++i) {
        lines.append(QStringLiteral("Page %1 · feature-spread").arg(i));
    }
    const QStringList other = QStringList(lines.mid(0, 60));
    QStringListModel model(lines);
    QListView view;
    view.setModel(&model);
    view.resize(kWidth, kHeight);
    view.show();
    benchSettle();
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        model.setStringList(step++ % 2 ? lines : other);
        benchSettle();
        benchPaint(&view, canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorPageListSwitch)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

} // namespace BenchStudioEditors

int main(int argc, char** argv)
{
    using namespace BenchStudioEditors;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    }
    BenchApplication app(argc, argv);
    AppFonts::ensureLoaded();
    BenchService service;
    if (!service.ok()) {
        std::fputs("bench_studio_editors: the fake service did not start\n", stderr);
        return 1;
    }
    if (!WebModule::get<DeckEditorViewFactory>()) {
        std::fprintf(stderr, "bench_studio_editors: %s\n", qPrintable(WebModule::errorText()));
        return 1;
    }
    baseUrl() = service.baseUrl();
    const QByteArray page = deckPage();
    const Json spec = magazineSpec();
    const Json pagination = paginationResult();
    const std::string specUrl =
        (service.baseUrl() + QStringLiteral("/files/spec.json")).toStdString();
    service.script([&](FakeService& fake) {
        fake.on("GET", QStringLiteral("/deck.sorel.html"),
                FakeService::Reply::bytes(page, 200, "text/html; charset=utf-8"));
        fake.on("GET", QStringLiteral("/documents/m1"),
                FakeService::Reply::json(record("m1", {{"metadata", {{"specFileId", "sp1"}}}})));
        fake.on("GET", QStringLiteral("/documents/sp1"),
                FakeService::Reply::json(record("sp1", {{"documentUrl", specUrl}})));
        fake.on("GET", QStringLiteral("/files/spec.json"), FakeService::Reply::json(spec));
        fake.on("POST", QStringLiteral("/documents/magazine/m1/retheme"),
                FakeService::Reply::json(pagination));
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
